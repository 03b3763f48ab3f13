#ifndef CONVERTERSCONTROLLER_H
#define CONVERTERSCONTROLLER_H

// The converters of the "Import" tab and of "CVS Wend2": the raw point list
// import, the Wend2 waypoint file and the DAFIF files (each through the
// converter frame, their lines into the export list), and the X-Plane /
// FlightGear navdata conversion (on the apply flow's worker, then the
// usual preview, backup and apply of the file it writes).

#include "converterframe.h"
#include "navdata.h"

#include <QObject>
#include <QString>

class ApplyFlow;
class CEditGlobalVar;
class ExportListController;
class MapView;
class QMainWindow;
class QPushButton;
class QSqlQueryModel;

namespace Ui {
class MainWindow;
}

class ConvertersController : public QObject
{
    Q_OBJECT
public:
    // countryModel: the window's country codes (cbCtry). map: the map whose
    // area the navdata conversion can be limited to (may be null).
    ConvertersController(QMainWindow *window, Ui::MainWindow *ui, CEditGlobalVar *globalVar,
                         QSqlQueryModel *countryModel, ExportListController *exportList,
                         ApplyFlow *applyFlow, MapView *map);

    void importRawData(); // "Ajouter"
    void convertWend2();  // "CVS Wend2"
    void convertDafifNav();
    void convertDafifWpt();
    void convertDafifIls();
    void convertDafifApt();
    void convertDafifRwy();
    void convertDafifCom();
    void convertDafifAts();
    // "Données X-Plane / FlightGear…"
    void convertNavData();

private:
    // The frame of every file converter: asks whether the results replace or
    // follow the export list (when it holds lines), asks for the file,
    // converts its data lines with convert and puts the results in the list
    // as answered; no result leaves the list as it was. See converterframe.h.
    void runConverter(const ConverterFrame::Params &params,
                      const ConverterFrame::LineFunction &convert);
    // The country of the raw import: the box's text, or asked (offering the
    // codes of the country table) when the box is empty. Empty only when the
    // user cancels.
    QString importCountry();
    // Where the navdata conversion writes its exchange file.
    QString navDataFile(const NavData::Area &area) const;

    QMainWindow *window;
    Ui::MainWindow *ui;
    CEditGlobalVar *globalVar;
    QSqlQueryModel *countryModel;
    ExportListController *exportList;
    ApplyFlow *applyFlow;
    MapView *mapView;
    QPushButton *navDataButton = nullptr;
};

#endif // CONVERTERSCONTROLLER_H
