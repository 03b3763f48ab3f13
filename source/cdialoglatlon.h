#ifndef CDIALOGLATLON_H
#define CDIALOGLATLON_H

// Dialog editing one latitude/longitude pair, shown three ways at once:
// arcseconds, decimal degrees, and degrees-minutes-seconds with a hemisphere.
//
// Usage: create, setLatLon(lat, lon), exec(); when accepted read `lat` and
// `lon` (arcseconds; north and east positive, a longitude changed in the
// dialog lies in 0..1296000, west x being stored as 1296000 - x).
//
// Any of the three forms can be edited; an edit updates the other two and the
// values. Text that cannot be read, or a latitude beyond 90 degrees or a
// longitude beyond 180 degrees, marks its field (property "invalid", red) and
// disables OK until it is corrected; such text never reaches `lat` or `lon`.
// A value loaded with setLatLon, or made by the spin boxes, is checked the
// same way: while `lat` or `lon` is not a number or out of range, its fields
// are marked with the reason and OK stays disabled. coordinatesChanged tells
// every new readable pair while the dialog is open (a map can follow it).
// The conversions live in geo.h.

#include <QDialog>
#include <QString>

class QLineEdit;

namespace Geo {
enum class Axis;
}

namespace Ui {
class CDialogLatLon;
}

class CDialogLatLon : public QDialog
{
    Q_OBJECT

public:
    explicit CDialogLatLon(QWidget *parent = nullptr);
    ~CDialogLatLon() override;

    // Loads both values (arcseconds) into `lat`, `lon` and every control.
    void setLatLon(double latitude, double longitude);

    double lat = 0.0; // latitude in arcseconds, south negative
    double lon = 0.0; // longitude in arcseconds

private slots:
    void on_sbLatDeg_valueChanged(int latD);
    void on_sbLatMin_valueChanged(int min);
    void on_sbLatSec_valueChanged(double sec);
    void on_sbLonDeg_valueChanged(int lonD);
    void on_sbLonMin_valueChanged(int min);
    void on_sbLonSec_valueChanged(double sec);
    void on_cbEW_currentIndexChanged(int index);
    void on_cbNS_currentIndexChanged(int index);
    void on_edLat_textEdited(const QString &text);
    void on_edLat_2_textEdited(const QString &text);
    void on_edLon_textEdited(const QString &text);
    void on_edLon_2_textEdited(const QString &text);

signals:
    // The pair now held, each time it changes to one within range.
    void coordinatesChanged(double lat, double lon);

public slots:
    // Refuses to close while a field holds text that cannot be taken.
    void accept() override;

private:
    void applyLat(double arcsec);
    void applyLon(double arcsec);
    void showLat();
    void showLon();
    void showLatDms();
    void showLonDms();
    // Sets a field's text and clears its mark.
    void setField(QLineEdit *field, const QString &text);
    void markField(QLineEdit *field, bool invalid, const QString &why = QString());
    void updateOk();
    // Marks both text fields of an axis when its value is not a number or
    // out of range; true when the value is fine.
    bool checkValue(Geo::Axis axis);
    // Text typed in a field: the arcseconds it gives, or false (field marked).
    bool readTyped(QLineEdit *field, const QString &text, bool degrees, Geo::Axis axis,
                   double *arcsec);
    void latitudeTyped(QLineEdit *field, const QString &text, bool degrees);
    void longitudeTyped(QLineEdit *field, const QString &text, bool degrees);

    Ui::CDialogLatLon *ui;
    double m_toldLat = 0.0, m_toldLon = 0.0; // the pair coordinatesChanged told last
    bool m_told = false;
};

#endif // CDIALOGLATLON_H
