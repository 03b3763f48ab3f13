#include "cdialoglatlon.h"
#include "ui_cdialoglatlon.h"

#include "geo.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

#include <cmath>

using namespace Geo;

namespace {

// Reads a number typed in a field; a decimal comma is taken for the point.
bool readField(QString text, double *value)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return readDecimal(text, value);
}

// Reads a field of decimal degrees, with or without its "°".
bool readDegreesField(QString text, double *degrees)
{
    text = text.trimmed();
    if (text.endsWith(QChar(0x00B0)) || text.endsWith(QChar(0x00BA)))
        text.chop(1);
    return readField(text, degrees);
}

} // namespace

CDialogLatLon::CDialogLatLon(QWidget *parent) : QDialog(parent), ui(new Ui::CDialogLatLon)
{
    ui->setupUi(this);
    // One decimal separator in the whole dialog: the point of the text fields
    // and of the exchange lines, whatever the interface language.
    for (QDoubleSpinBox *box : {ui->sbLatSec, ui->sbLonSec})
        box->setLocale(QLocale::c());
    for (QLineEdit *field : {ui->edLat, ui->edLat_2, ui->edLon, ui->edLon_2})
        field->setStyleSheet(QStringLiteral("QLineEdit[invalid=\"true\"] { background: #ffb0b0; }"));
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
    showLatDms();
    setField(ui->edLon, formatArcsec(lon));
    setField(ui->edLon_2, formatDegrees(signedLongitude(lon) / secondsPerDegree));
    showLonDms();

    // A stored value that is not a number or out of range cannot be handed
    // back: it has to be replaced first.
    m_told = false;
    updateOk();
}

bool CDialogLatLon::checkValue(Axis axis)
{
    const bool latitude = axis == Axis::Latitude;
    const double value = latitude ? lat : lon;
    // Longitudes are kept as eastern values (0 to 1296000) or signed.
    if (latitude ? inRange(axis, value) : (inRange(axis, value, true) || inRange(axis, value)))
        return true;
    const QString why =
        !std::isfinite(value)
            ? tr("valeur non numérique")
            : (latitude ? tr("Latitude au-delà de 90° (%1 secondes d'arc) : à corriger")
                        : tr("Longitude au-delà de 180° (%1 secondes d'arc) : à corriger"))
                  .arg(value, 0, 'f', 2);
    markField(latitude ? ui->edLat : ui->edLon, true, why);
    markField(latitude ? ui->edLat_2 : ui->edLon_2, true, why);
    return false;
}

void CDialogLatLon::setField(QLineEdit *field, const QString &text)
{
    field->setText(text);
    markField(field, false);
}

void CDialogLatLon::markField(QLineEdit *field, bool invalid, const QString &why)
{
    if (field->property("invalid").toBool() == invalid && field->toolTip() == why)
        return;
    field->setProperty("invalid", invalid);
    field->setToolTip(why);
    // The style sheet selects on the property: make it look again.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

void CDialogLatLon::updateOk()
{
    const bool values = checkValue(Axis::Latitude) & checkValue(Axis::Longitude);
    bool ok = values;
    for (const QLineEdit *field : {ui->edLat, ui->edLat_2, ui->edLon, ui->edLon_2})
        ok = ok && !field->property("invalid").toBool();
    if (QPushButton *button = ui->buttonBox->button(QDialogButtonBox::Ok))
        button->setEnabled(ok);
    if (values && (!m_told || lat != m_toldLat || lon != m_toldLon)) {
        m_told = true;
        m_toldLat = lat;
        m_toldLon = lon;
        emit coordinatesChanged(lat, lon);
    }
}

void CDialogLatLon::accept()
{
    const QPushButton *button = ui->buttonBox->button(QDialogButtonBox::Ok);
    if (button != nullptr && !button->isEnabled())
        return;
    QDialog::accept();
}

void CDialogLatLon::showLat()
{
    setField(ui->edLat, formatArcsec(lat));
    setField(ui->edLat_2, formatDegrees(lat / secondsPerDegree));
}

void CDialogLatLon::showLon()
{
    setField(ui->edLon, formatArcsec(lon));
    setField(ui->edLon_2, formatDegrees(signedLongitudeDegrees(lon / secondsPerDegree)));
}

void CDialogLatLon::showLatDms()
{
    const Dms la = latitudeToDms(lat);
    ui->cbNS->setCurrentIndex(la.negative ? 1 : 0);
    ui->sbLatDeg->setValue(la.degrees);
    ui->sbLatMin->setValue(la.minutes);
    ui->sbLatSec->setValue(la.seconds);
}

void CDialogLatLon::showLonDms()
{
    const Dms lo = longitudeToDms(lon);
    ui->cbEW->setCurrentIndex(lo.negative ? 1 : 0);
    ui->sbLonDeg->setValue(lo.degrees);
    ui->sbLonMin->setValue(lo.minutes);
    ui->sbLonSec->setValue(lo.seconds);
}

void CDialogLatLon::applyLat(double arcsec)
{
    lat = latitudeFrom(arcsec, ui->cbNS->currentIndex() == 1);
    showLat();
    updateOk();
}

void CDialogLatLon::applyLon(double arcsec)
{
    lon = longitudeFrom(arcsec, ui->cbEW->currentIndex() == 1);
    showLon();
    updateOk();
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

// A hemisphere switch mirrors the value the dialog holds; text in a field
// that could not be read is not taken.
// A value out of range stays as it is (and marked): mirrored, a wrong
// longitude would silently turn into a readable one.
void CDialogLatLon::on_cbEW_currentIndexChanged(int)
{
    if (!ui->cbEW->hasFocus())
        return;
    if (checkValue(Axis::Longitude))
        applyLon(lon);
}

void CDialogLatLon::on_cbNS_currentIndexChanged(int)
{
    if (!ui->cbNS->hasFocus())
        return;
    if (checkValue(Axis::Latitude))
        applyLat(lat);
}

// Typing in a text field: a readable value within range becomes the value
// and is shown in the other forms (the field typed in keeps its text);
// anything else marks the field.

bool CDialogLatLon::readTyped(QLineEdit *field, const QString &text, bool degrees, Axis axis,
                              double *arcsec)
{
    double value = 0.0;
    const bool read = degrees ? readDegreesField(text, &value) : readField(text, &value);
    if (degrees)
        value *= secondsPerDegree;
    // The arcsecond longitude field shows stored eastern values (0 to
    // 1296000); a signed value (west negative) is taken too.
    const bool inside = inRange(axis, value) ||
                        (axis == Axis::Longitude && !degrees && inRange(axis, value, true));
    if (!read || !inside) {
        const bool latitude = axis == Axis::Latitude;
        markField(field, true,
                  degrees ? (latitude ? tr("Latitude en degrés, de -90 à 90")
                                      : tr("Longitude en degrés, de -180 à 180"))
                          : (latitude ? tr("Latitude en secondes d'arc, de -324000 à 324000")
                                      : tr("Longitude en secondes d'arc, de -648000 à 1296000")));
        updateOk();
        return false;
    }
    markField(field, false);
    *arcsec = value;
    return true;
}

void CDialogLatLon::latitudeTyped(QLineEdit *field, const QString &text, bool degrees)
{
    double value = 0.0;
    if (!readTyped(field, text, degrees, Axis::Latitude, &value))
        return;
    lat = value;
    if (degrees)
        setField(ui->edLat, formatArcsec(lat));
    else
        setField(ui->edLat_2, formatDegrees(lat / secondsPerDegree));
    showLatDms();
    updateOk();
}

void CDialogLatLon::longitudeTyped(QLineEdit *field, const QString &text, bool degrees)
{
    double value = 0.0;
    if (!readTyped(field, text, degrees, Axis::Longitude, &value))
        return;
    lon = eastLongitude(value);
    if (degrees)
        setField(ui->edLon, formatArcsec(lon));
    else
        setField(ui->edLon_2, formatDegrees(signedLongitudeDegrees(lon / secondsPerDegree)));
    showLonDms();
    updateOk();
}

void CDialogLatLon::on_edLat_textEdited(const QString &text)
{
    latitudeTyped(ui->edLat, text, false);
}

void CDialogLatLon::on_edLat_2_textEdited(const QString &text)
{
    latitudeTyped(ui->edLat_2, text, true);
}

void CDialogLatLon::on_edLon_textEdited(const QString &text)
{
    longitudeTyped(ui->edLon, text, false);
}

void CDialogLatLon::on_edLon_2_textEdited(const QString &text)
{
    longitudeTyped(ui->edLon_2, text, true);
}
