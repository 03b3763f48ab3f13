#include "cdialoglatlon.h"
#include "ui_cdialoglatlon.h"

#include <QLineEdit>
#include <cmath>

namespace LatLon {

// The ranges below are reached by whole turns, as a loop of additions and
// subtractions would, but with fmod so that a huge value cannot hang the
// dialog. Non-finite values pass through unchanged.

double signedLongitude(double arcsec)
{
    if (!std::isfinite(arcsec))
        return arcsec;
    double v = eastLongitude(arcsec);
    if (v > halfTurn)
        v -= fullTurn;
    return v;
}

double eastLongitude(double arcsec)
{
    if (!std::isfinite(arcsec))
        return arcsec;
    double v = arcsec;
    if (v > fullTurn) {
        v = std::fmod(v, fullTurn);
        if (v == 0.0)
            v = fullTurn; // subtracting while above a full turn stops at it
    } else if (v < 0.0) {
        v = std::fmod(v, fullTurn);
        if (v < 0.0)
            v += fullTurn;
    }
    return v + 0.0; // no negative zero
}

double signedLongitudeDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return degrees;
    double v = std::fmod(degrees, 360.0);
    if (v < 0.0)
        v += 360.0;
    if (v >= 360.0) // fmod of a tiny negative value plus 360 can round to 360
        v -= 360.0;
    if (v > 180.0)
        v -= 360.0;
    return v + 0.0;
}

static Dms splitDegrees(double magnitude, bool negative)
{
    Dms r;
    r.negative = negative;
    if (!std::isfinite(magnitude))
        return r;
    // The spin boxes limit the degrees; clamp here so the int conversion is defined.
    r.degrees = int(std::trunc(std::min(magnitude, 1.0e6)));
    const double m = (magnitude - std::floor(magnitude)) * 60.0;
    r.minutes = int(std::floor(m));
    r.seconds = (m - std::trunc(m)) * 60.0;
    return r;
}

Dms latitudeToDms(double arcsec)
{
    const double d = arcsec / secondsPerDegree;
    if (d > 0.0)
        return splitDegrees(d, false);
    return splitDegrees(-d, true);
}

Dms longitudeToDms(double arcsec)
{
    const double d = signedLongitudeDegrees(arcsec / secondsPerDegree);
    if (d > 0.0)
        return splitDegrees(d, false);
    return splitDegrees(-d, true);
}

double dmsToArcsec(int degrees, int minutes, double seconds)
{
    return std::fabs(degrees * secondsPerDegree + minutes * 60.0 + seconds);
}

double latitudeFrom(double arcsec, bool south)
{
    const double magnitude = std::fabs(arcsec);
    return south ? -magnitude : magnitude;
}

double longitudeFrom(double arcsec, bool west)
{
    const double magnitude = std::fabs(signedLongitude(arcsec));
    if (west)
        return eastLongitude(fullTurn - magnitude);
    return magnitude;
}

QString formatArcsec(double arcsec)
{
    return QStringLiteral("%1").arg(arcsec, 0, 'f', 2);
}

QString formatDegrees(double degrees)
{
    return QStringLiteral("%1°").arg(degrees, 0, 'f', 5);
}

} // namespace LatLon

using namespace LatLon;

CDialogLatLon::CDialogLatLon(QWidget *parent) : QDialog(parent), ui(new Ui::CDialogLatLon)
{
    ui->setupUi(this);
}

CDialogLatLon::~CDialogLatLon()
{
    delete ui;
}

void CDialogLatLon::setLatLon(double latitude, double longitude)
{
    lat = latitude;
    lon = longitude;

    // The controls' change signals fire below; the slots ignore them because
    // none of the controls has the focus while loading.
    showLat();
    const Dms la = latitudeToDms(lat);
    ui->cbNS->setCurrentIndex(la.negative ? 1 : 0);
    ui->sbLatDeg->setValue(la.degrees);
    ui->sbLatMin->setValue(la.minutes);
    ui->sbLatSec->setValue(la.seconds);

    ui->edLon->setText(formatArcsec(lon));
    ui->edLon_2->setText(formatDegrees(signedLongitude(lon) / secondsPerDegree));
    const Dms lo = longitudeToDms(lon);
    ui->cbEW->setCurrentIndex(lo.negative ? 1 : 0);
    ui->sbLonDeg->setValue(lo.degrees);
    ui->sbLonMin->setValue(lo.minutes);
    ui->sbLonSec->setValue(lo.seconds);
}

void CDialogLatLon::showLat()
{
    ui->edLat->setText(formatArcsec(lat));
    ui->edLat_2->setText(formatDegrees(lat / secondsPerDegree));
}

void CDialogLatLon::showLon()
{
    ui->edLon->setText(formatArcsec(lon));
    ui->edLon_2->setText(formatDegrees(signedLongitudeDegrees(lon / secondsPerDegree)));
}

void CDialogLatLon::applyLat(double arcsec)
{
    lat = latitudeFrom(arcsec, ui->cbNS->currentIndex() == 1);
    showLat();
}

void CDialogLatLon::applyLon(double arcsec)
{
    lon = longitudeFrom(arcsec, ui->cbEW->currentIndex() == 1);
    showLon();
}

void CDialogLatLon::on_sbLatDeg_valueChanged(int latD)
{
    if (!ui->sbLatDeg->hasFocus())
        return;
    applyLat(dmsToArcsec(latD, ui->sbLatMin->value(), ui->sbLatSec->value()));
}

void CDialogLatLon::on_sbLatMin_valueChanged(int min)
{
    if (!ui->sbLatMin->hasFocus())
        return;
    applyLat(dmsToArcsec(ui->sbLatDeg->value(), min, ui->sbLatSec->value()));
}

void CDialogLatLon::on_sbLatSec_valueChanged(double sec)
{
    if (!ui->sbLatSec->hasFocus())
        return;
    applyLat(dmsToArcsec(ui->sbLatDeg->value(), ui->sbLatMin->value(), sec));
}

void CDialogLatLon::on_sbLonDeg_valueChanged(int lonD)
{
    if (!ui->sbLonDeg->hasFocus())
        return;
    applyLon(dmsToArcsec(lonD, ui->sbLonMin->value(), ui->sbLonSec->value()));
}

void CDialogLatLon::on_sbLonMin_valueChanged(int min)
{
    if (!ui->sbLonMin->hasFocus())
        return;
    applyLon(dmsToArcsec(ui->sbLonDeg->value(), min, ui->sbLonSec->value()));
}

void CDialogLatLon::on_sbLonSec_valueChanged(double sec)
{
    if (!ui->sbLonSec->hasFocus())
        return;
    applyLon(dmsToArcsec(ui->sbLonDeg->value(), ui->sbLonMin->value(), sec));
}

void CDialogLatLon::on_cbEW_currentIndexChanged(int)
{
    if (!ui->cbEW->hasFocus())
        return;
    applyLon(ui->edLon->text().toDouble()); // 0 when unreadable
}

void CDialogLatLon::on_cbNS_currentIndexChanged(int)
{
    if (!ui->cbNS->hasFocus())
        return;
    applyLat(ui->edLat->text().toDouble()); // 0 when unreadable
}
