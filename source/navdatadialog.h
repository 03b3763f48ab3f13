#ifndef NAVDATADIALOG_H
#define NAVDATADIALOG_H

// The choices of a conversion of X-Plane / FlightGear navdata files: the
// files or the directory that holds them, the area (the world, ICAO regions,
// countries, a latitude/longitude box or the area the map shows) and whether
// the output replaces what the area held. The conversion itself is
// NavData::convert; this dialog only gathers and checks its options.

#include "editorsettings.h"
#include "navdata.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

class NavDataDialog : public QDialog
{
    Q_OBJECT
public:
    // mapArea gives the area the map shows (south, west, north, east), or
    // false when there is none; null: no map.
    using MapArea = std::function<bool(double *, double *, double *, double *)>;
    NavDataDialog(const MapArea &mapArea, QWidget *parent = nullptr);

    // The checked options, valid once the dialog was accepted.
    NavData::Options options() const { return m_options; }
    // Sets the paths, as the file buttons would (tests).
    void setPaths(const QStringList &paths);
    // A directory chosen: the files of each kind found in it (or, when it
    // lacks some, in its parent: "Navaids" beside "Airports"), else the
    // directory itself.
    void addDirectoryPath(const QString &dir);
    // The choices shown, to remember them and show them again.
    EditorSettings::NavDataChoices choices() const;
    void setChoices(const EditorSettings::NavDataChoices &choices);

    void accept() override;

private:
    void addFiles();
    void addDirectory();
    void useMapArea();
    // Where the pickers start: where the listed files are.
    QString startDirectory() const;

    MapArea m_mapArea;
    NavData::Options m_options;
    QListWidget *m_paths;
    QRadioButton *m_world;
    QRadioButton *m_regions;
    QRadioButton *m_countries;
    QRadioButton *m_box;
    QLineEdit *m_regionsEdit;
    QLineEdit *m_countriesEdit;
    QDoubleSpinBox *m_bounds[4]; // south, west, north, east
    QCheckBox *m_replace;
    QLabel *m_error;
};

#endif // NAVDATADIALOG_H
