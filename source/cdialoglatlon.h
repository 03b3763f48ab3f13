#ifndef CDIALOGLATLON_H
#define CDIALOGLATLON_H

// Dialog editing one latitude/longitude pair, shown three ways at once:
// arcseconds, decimal degrees, and degrees-minutes-seconds with a hemisphere.
//
// Usage: create, setLatLon(lat, lon), exec(); when accepted read `lat` and
// `lon` (arcseconds; north and east positive, a longitude changed in the
// dialog lies in 0..1296000, west x being stored as 1296000 - x).

#include <QDialog>
#include <QString>

namespace Ui {
class CDialogLatLon;
}

// The conversions behind the dialog, usable without it.
namespace LatLon {

constexpr double secondsPerDegree = 3600.0;
constexpr double fullTurn = 1296000.0; // 360 degrees in arcseconds
constexpr double halfTurn = 648000.0;  // 180 degrees in arcseconds

// A coordinate split for the spin boxes. `negative` means south or west
// (combo index 1); degrees, minutes and seconds are the magnitude.
struct Dms
{
    bool negative = false;
    int degrees = 0;
    int minutes = 0;
    double seconds = 0.0;
};

// Brings an arcsecond longitude into (-648000, 648000]. Non-finite values are
// returned unchanged.
double signedLongitude(double arcsec);
// Brings an arcsecond longitude into 0..1296000 (1296000 itself stays).
double eastLongitude(double arcsec);
// Brings a longitude in degrees into (-180, 180].
double signedLongitudeDegrees(double degrees);

// Latitude in arcseconds -> hemisphere and d/m/s. Zero counts as south.
Dms latitudeToDms(double arcsec);
// Longitude in arcseconds (any turn) -> hemisphere and d/m/s. Zero counts as west.
Dms longitudeToDms(double arcsec);
// Magnitude of degrees, minutes and seconds in arcseconds.
double dmsToArcsec(int degrees, int minutes, double seconds);

// The latitude stored for an arcsecond magnitude in the given hemisphere.
double latitudeFrom(double arcsec, bool south);
// The longitude stored for an arcsecond value in the given hemisphere: east
// gives the magnitude, west gives 1296000 minus it.
double longitudeFrom(double arcsec, bool west);

// "%1", fixed with 2 decimals (arcsecond fields).
QString formatArcsec(double arcsec);
// "%1°", fixed with 5 decimals (decimal degree fields).
QString formatDegrees(double degrees);

} // namespace LatLon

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

private:
    void applyLat(double arcsec);
    void applyLon(double arcsec);
    void showLat();
    void showLon();

    Ui::CDialogLatLon *ui;
};

#endif // CDIALOGLATLON_H
