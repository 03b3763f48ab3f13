// The latitude/longitude dialog: its conversions, what loading shows, the
// hemisphere switches and the rule that only a focused control changes values.

#include "cdialoglatlon.h"
#include "geo.h"
#include "modalanswerer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <iterator>
#include <limits>

// The dialog holds one latitude and one longitude in arcseconds and shows each as an arcsecond
// text, a degree text, a hemisphere box and three spin boxes. The tests change one control and
// check the held value and the other forms. A slot whose name ends in _data supplies the rows for
// the test of the same name, which runs once per row.
class TestLatLon : public QObject
{
    Q_OBJECT

private slots:
    void dmsSplit_data();
    void dmsSplit();
    void longitudeRanges_data();
    void longitudeRanges();
    void nonFiniteLongitudeDoesNotHang();
    void loadShowsAllForms_data();
    void loadShowsAllForms();
    void loadKeepsValuesUnchanged();
    void unfocusedControlsChangeNothing();
    void westDmsEntry();
    void latitudeDmsEntry();
    void hemisphereSwitches();
    void typedFormsAreReadBack_data();
    void typedFormsAreReadBack();
    void refusedTextIsNeverReturned_data();
    void refusedTextIsNeverReturned();
    void hemisphereSwitchIgnoresRefusedText();
    void oneDecimalSeparator();
    void okAndCancel();
    void loadedValueIsCheckedLikeTypedText_data();
    void loadedValueIsCheckedLikeTypedText();
    void randomSessionsNeverReturnABadValue();
    void coordinatesChangedFollowsEveryReadableValue();

private:
    // Shows the dialog as the active window so that setFocus() takes.
    static void activate(CDialogLatLon &d);
    // Finds a control by object name and type. A missing one ends the program with its name
    // instead of handing a null pointer to the tests, so callers can use the result directly.
    template <typename T> static T *child(CDialogLatLon &d, const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("missing widget %s", name);
        return w;
    }
};

void TestLatLon::activate(CDialogLatLon &d)
{
    d.show();
    d.activateWindow();
    // Activation is up to the window system and arrives later. Without the wait, setFocus() could
    // come too early and the edits that follow would be ignored.
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// (arcseconds, is latitude, negative hemisphere, degrees, minutes, seconds)
void TestLatLon::dmsSplit_data()
{
    QTest::addColumn<double>("arcsec");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("deg");
    QTest::addColumn<int>("min");
    QTest::addColumn<double>("sec");

    // 48 * 3600 = 172800 leaves 1585.23, which is 26 minutes (1560) and 25.23 seconds.
    QTest::newRow("lat north") << 174385.23 << true << false << 48 << 26 << 25.23;
    QTest::newRow("lat south") << -174600.0 << true << true << 48 << 30 << 0.0;
    // Zero counts as the negative hemisphere on both axes.
    QTest::newRow("lat zero is south") << 0.0 << true << true << 0 << 0 << 0.0;
    // The conversion itself has no limit at 80 degrees; only the dialog's spin box stops there.
    QTest::newRow("lat beyond 80") << 324000.0 << true << false << 90 << 0 << 0.0;
    QTest::newRow("lon east") << 8462.5 << false << false << 2 << 21 << 2.5;
    // 1296000 - 1295012.34 = 987.66 arcseconds west, which is 16 minutes and 27.66 seconds.
    QTest::newRow("lon just below 360") << 1295012.34 << false << true << 0 << 16 << 27.66;
    QTest::newRow("lon zero is west") << 0.0 << false << true << 0 << 0 << 0.0;
    QTest::newRow("lon full turn is west zero") << 1296000.0 << false << true << 0 << 0 << 0.0;
    // Exactly half a turn stays east. One arcsecond more becomes 648001 - 1296000 = -647999, that
    // is 179 59 59 west.
    QTest::newRow("lon 180 is east") << 648000.0 << false << false << 180 << 0 << 0.0;
    QTest::newRow("lon past 180") << 648001.0 << false << true << 179 << 59 << 59.0;
    QTest::newRow("lon negative") << -3600.0 << false << true << 1 << 0 << 0.0;
    QTest::newRow("lon past a turn") << 1299600.0 << false << false << 1 << 0 << 0.0;
}

void TestLatLon::dmsSplit()
{
    QFETCH(double, arcsec);
    QFETCH(bool, latitude);
    const Geo::Dms r = latitude ? Geo::latitudeToDms(arcsec) : Geo::longitudeToDms(arcsec);
    QTEST(r.negative, "negative");
    QTEST(r.degrees, "deg");
    QTEST(r.minutes, "min");
    QFETCH(double, sec);
    // The seconds are what is left after subtractions on binary fractions such as 1295012.34, so
    // they are compared with a tolerance. Degrees and minutes must match exactly.
    QVERIFY2(std::fabs(r.seconds - sec) < 1e-6, qPrintable(QString::number(r.seconds, 'f', 9)));
}

void TestLatLon::longitudeRanges_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("east");   // 0..1296000
    QTest::addColumn<double>("signed"); // (-648000, 648000]

    QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
    // A full turn is kept as the upper end of the eastern range, while minus a full turn becomes
    // 0. In the signed form both are 0.
    QTest::newRow("full turn stays") << 1296000.0 << 1296000.0 << 0.0;
    QTest::newRow("one past a turn") << 1296001.0 << 1.0 << 1.0;
    QTest::newRow("two turns and one") << 2592001.0 << 1.0 << 1.0;
    // Negative input gets a turn added: -1 + 1296000 = 1295999.
    QTest::newRow("minus one") << -1.0 << 1295999.0 << -1.0;
    QTest::newRow("minus a turn") << -1296000.0 << 0.0 << 0.0;
    QTest::newRow("180") << 648000.0 << 648000.0 << 648000.0;
    QTest::newRow("just past 180") << 648001.0 << 648001.0 << -647999.0;
}

void TestLatLon::longitudeRanges()
{
    QFETCH(double, in);
    const double east = Geo::eastLongitude(in);
    const double sgn = Geo::signedLongitude(in);
    QTEST(east, "east");
    QTEST(sgn, "signed");
    // Checked separately because -0.0 compares equal to 0.0, so the comparison above cannot see
    // the sign. A remainder of -1296000 by 1296000 is such a negative zero.
    QVERIFY(!std::signbit(east)); // never "-0.00" in a text field
}

void TestLatLon::nonFiniteLongitudeDoesNotHang()
{
    // A loop of whole-turn subtractions never ends on these.
    QCOMPARE(Geo::eastLongitude(1e300), std::fmod(1e300, 1296000.0));
    // std::fmod() of infinity is NaN, so getting infinity back means that it does not go through
    // the remainder.
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(Geo::eastLongitude(inf), inf);
    // NaN is not equal even to itself, hence isnan() instead of a comparison.
    QVERIFY(std::isnan(Geo::signedLongitude(std::nan(""))));

    CDialogLatLon d;
    // The dialog keeps such values as loaded and does not replace them; the marks and the disabled
    // OK button stop them from being returned.
    d.setLatLon(std::nan(""), -inf);
    QVERIFY(std::isnan(d.lat));
    QCOMPARE(d.lon, -inf);
    // Such values cannot be handed back as they are.
    QVERIFY(child<QLineEdit>(d, "edLat")->property("invalid").toBool());
    QVERIFY(child<QLineEdit>(d, "edLon_2")->property("invalid").toBool());
    QVERIFY(!d.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
}

void TestLatLon::loadShowsAllForms_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("edLat");
    QTest::addColumn<QString>("edLat2");
    QTest::addColumn<int>("ns");
    QTest::addColumn<QString>("latDms");
    QTest::addColumn<QString>("edLon");
    QTest::addColumn<QString>("edLon2");
    QTest::addColumn<int>("ew");
    QTest::addColumn<QString>("lonDms");

    // Index 0 of the hemisphere boxes is north or east, 1 is south or west. 8462.5 / 3600 gives
    // 2.35069 degrees.
    QTest::newRow("north east") << 174385.23 << 8462.5 << "174385.23"
                                << "48.44034°" << 0 << "48 26 25.23"
                                << "8462.50"
                                << "2.35069°" << 0 << "2 21 2.50";
    // The arcsecond field shows the longitude as stored, while the degree field shows the signed
    // form: -987.66 / 3600 = -0.27435.
    QTest::newRow("south west") << -174600.0 << 1295012.34 << "-174600.00"
                                << "-48.50000°" << 1 << "48 30 0.00"
                                << "1295012.34"
                                << "-0.27435°" << 1 << "0 16 27.66";
    // Zero selects south and west, yet the texts carry no minus sign.
    QTest::newRow("zeros") << 0.0 << 0.0 << "0.00"
                           << "0.00000°" << 1 << "0 0 0.00"
                           << "0.00"
                           << "0.00000°" << 1 << "0 0 0.00";
    QTest::newRow("negative longitude") << 3600.0 << -7200.0 << "3600.00"
                                        << "1.00000°" << 0 << "1 0 0.00"
                                        << "-7200.00"
                                        << "-2.00000°" << 1 << "2 0 0.00";
}

void TestLatLon::loadShowsAllForms()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    CDialogLatLon d;
    d.setLatLon(lat, lon);

    // Reads the numbers and not the displayed text, which carries a unit sign and depends on the
    // locale.
    auto dms = [&](const char *deg, const char *min, const char *sec) {
        return QStringLiteral("%1 %2 %3")
            .arg(child<QSpinBox>(d, deg)->value())
            .arg(child<QSpinBox>(d, min)->value())
            .arg(child<QDoubleSpinBox>(d, sec)->value(), 0, 'f', 2);
    };
    QTEST(child<QLineEdit>(d, "edLat")->text(), "edLat");
    QTEST(child<QLineEdit>(d, "edLat_2")->text(), "edLat2");
    QTEST(child<QComboBox>(d, "cbNS")->currentIndex(), "ns");
    QTEST(dms("sbLatDeg", "sbLatMin", "sbLatSec"), "latDms");
    QTEST(child<QLineEdit>(d, "edLon")->text(), "edLon");
    QTEST(child<QLineEdit>(d, "edLon_2")->text(), "edLon2");
    QTEST(child<QComboBox>(d, "cbEW")->currentIndex(), "ew");
    QTEST(dms("sbLonDeg", "sbLonMin", "sbLonSec"), "lonDms");
}

void TestLatLon::loadKeepsValuesUnchanged()
{
    // Loading fires the controls' change signals; nothing may be rewritten,
    // not even a longitude outside the usual range.
    CDialogLatLon d;
    // Only a focused control may change values, and focus needs an active window. In an inactive
    // one the test could pass without trying the rule.
    activate(d);
    d.setLatLon(-300000.0, -5000.0);
    QCOMPARE(d.lat, -300000.0);
    QCOMPARE(d.lon, -5000.0);
    d.setLatLon(400000.0, 2000000.0); // latitude beyond the 80° of the spin box
    QCOMPARE(d.lat, 400000.0);
    QCOMPARE(d.lon, 2000000.0);
    QCOMPARE(child<QLineEdit>(d, "edLat")->text(), QStringLiteral("400000.00"));
    // 400000 arcseconds are about 111 degrees, so the spin box stops at its maximum of 80. If it
    // wrote back what it shows, the loaded latitude would be lost.
    QCOMPARE(child<QSpinBox>(d, "sbLatDeg")->value(), 80);
}

void TestLatLon::unfocusedControlsChangeNothing()
{
    CDialogLatLon d;
    activate(d);
    d.setLatLon(174385.23, 8462.5);
    // The focus rests on a control that is not touched afterwards, so each change below comes from
    // an unfocused one, just as during a load.
    child<QLineEdit>(d, "edLat")->setFocus();
    child<QSpinBox>(d, "sbLatDeg")->setValue(10);
    child<QSpinBox>(d, "sbLonMin")->setValue(5);
    child<QDoubleSpinBox>(d, "sbLonSec")->setValue(7.5);
    child<QComboBox>(d, "cbNS")->setCurrentIndex(1);
    child<QComboBox>(d, "cbEW")->setCurrentIndex(1);
    QCOMPARE(d.lat, 174385.23);
    QCOMPARE(d.lon, 8462.5);
    QCOMPARE(child<QLineEdit>(d, "edLon")->text(), QStringLiteral("8462.50"));
}

void TestLatLon::westDmsEntry()
{
    CDialogLatLon d;
    activate(d);
    // 1295012.34 lies past half a turn, so the hemisphere box shows west and the entries below
    // count westwards.
    d.setLatLon(0.0, 1295012.34); // loads as west
    auto *deg = child<QSpinBox>(d, "sbLonDeg");
    auto *min = child<QSpinBox>(d, "sbLonMin");
    auto *sec = child<QDoubleSpinBox>(d, "sbLonSec");
    // Each box needs the focus before its value is set, or its change would be ignored.
    deg->setFocus();
    deg->setValue(2);
    min->setFocus();
    min->setValue(30);
    sec->setFocus();
    sec->setValue(15.5);
    // 2 * 3600 + 30 * 60 + 15.5 = 9015.5 west, held as 1296000 - 9015.5 = 1286984.5.
    QCOMPARE(d.lon, 1286984.5);
    QCOMPARE(child<QLineEdit>(d, "edLon")->text(), QStringLiteral("1286984.50"));
    QCOMPARE(child<QLineEdit>(d, "edLon_2")->text(), QStringLiteral("-2.50431°"));

    // Typing into the focused box through the keyboard takes the same road.
    deg->setFocus();
    QTest::keyClick(deg, Qt::Key_Up);
    // The key raises the degrees from 2 to 3, so the western angle is 10800 + 1815.5 = 12615.5.
    QCOMPARE(d.lon, 1296000.0 - 12615.5);
    QCOMPARE(d.lat, 0.0);
}

void TestLatLon::latitudeDmsEntry()
{
    CDialogLatLon d;
    activate(d);
    d.setLatLon(-3600.0, 0.0); // south
    auto *deg = child<QSpinBox>(d, "sbLatDeg");
    deg->setFocus();
    deg->setValue(45);
    // The spin boxes hold no sign. It comes from the hemisphere box, which loaded as south: -(45 *
    // 3600) = -162000.
    QCOMPARE(d.lat, -162000.0);
    QCOMPARE(child<QLineEdit>(d, "edLat")->text(), QStringLiteral("-162000.00"));
    QCOMPARE(child<QLineEdit>(d, "edLat_2")->text(), QStringLiteral("-45.00000°"));
    // The spin boxes are not rewritten by their own change.
    QCOMPARE(deg->value(), 45);
    QCOMPARE(d.lon, 0.0);
}

void TestLatLon::hemisphereSwitches()
{
    CDialogLatLon d;
    activate(d);
    d.setLatLon(174385.23, 9015.5);

    auto *ew = child<QComboBox>(d, "cbEW");
    ew->setFocus();
    ew->setCurrentIndex(1);
    // West is held in the eastern range: 1296000 - 9015.5 = 1286984.5. Switching back gives the
    // first value again.
    QCOMPARE(d.lon, 1286984.5);
    QCOMPARE(child<QLineEdit>(d, "edLon_2")->text(), QStringLiteral("-2.50431°"));
    ew->setCurrentIndex(0);
    QCOMPARE(d.lon, 9015.5);

    auto *ns = child<QComboBox>(d, "cbNS");
    ns->setFocus();
    ns->setCurrentIndex(1);
    // Latitude has no such wrap; changing the hemisphere only changes the sign.
    QCOMPARE(d.lat, -174385.23);
    QCOMPARE(child<QLineEdit>(d, "edLat_2")->text(), QStringLiteral("-48.44034°"));
    ns->setCurrentIndex(0);
    QCOMPARE(d.lat, 174385.23);
}

// Types text into a field as the user would (textEdited is emitted).
static void type(QLineEdit *field, const QString &text)
{
    // insert() replaces the selection and emits textEdited, which setText() would not do. An empty
    // text just deletes what was there.
    field->setFocus();
    field->selectAll();
    field->insert(text);
}

static bool okEnabled(CDialogLatLon &d)
{
    // The button box disables its OK button while a field is refused, so this stands for the
    // dialog's own verdict.
    return d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok)
        ->isEnabled();
}

void TestLatLon::typedFormsAreReadBack_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // The part before the equals sign is the object name of the field, the rest its expected text.
    QTest::addColumn<QString>("other"); // name=text of a field the edit rewrote
    QTest::addColumn<QString>("dms");   // the hemisphere and spin boxes of the edited axis

    // Loaded: 174385.23, 8462.5.
    QTest::newRow("decimal latitude") << "edLat_2" << "49.0125" << 176445.0 << 8462.5
                                      << "edLat=176445.00" << "0 49 0 45.00";
    QTest::newRow("decimal latitude with its sign")
        << "edLat_2" << QString::fromUtf8("49.0125°") << 176445.0 << 8462.5 << "edLat=176445.00"
        << "0 49 0 45.00";
    // A comma is read like a point: -45.5 * 3600 = -163800.
    QTest::newRow("decimal comma, south") << "edLat_2" << "-45,5" << -163800.0 << 8462.5
                                          << "edLat=-163800.00" << "1 45 30 0.00";
    QTest::newRow("arcsecond latitude") << "edLat" << "176500" << 176500.0 << 8462.5
                                        << QString::fromUtf8("edLat_2=49.02778°")
                                        << "0 49 1 40.00";
    // 90 degrees is a valid latitude although the spin boxes cannot show it. They stop at 80 0 0
    // while the value stays at -324000.
    QTest::newRow("latitude 90") << "edLat" << "-324000" << -324000.0 << 8462.5
                                 << QString::fromUtf8("edLat_2=-90.00000°") << "1 80 0 0.00";
    QTest::newRow("decimal west longitude") << "edLon_2" << "-2.5" << 174385.23 << 1287000.0
                                            << "edLon=1287000.00" << "1 2 30 0.00";
    QTest::newRow("arcsecond longitude") << "edLon" << "9015.5" << 174385.23 << 9015.5
                                         << QString::fromUtf8("edLon_2=2.50431°")
                                         << "0 2 30 15.50";
    // A typed negative longitude is moved to the eastern range, 1296000 - 3600 = 1292400. A loaded
    // negative one is kept as it is.
    QTest::newRow("signed arcsecond longitude")
        << "edLon" << "-3600" << 174385.23 << 1292400.0 << QString::fromUtf8("edLon_2=-1.00000°")
        << "1 1 0 0.00";
    QTest::newRow("stored eastern longitude")
        << "edLon" << "1295012.34" << 174385.23 << 1295012.34
        << QString::fromUtf8("edLon_2=-0.27435°") << "1 0 16 27.66";
    // 180 degrees is still east, so the index is 0.
    QTest::newRow("longitude 180") << "edLon_2" << "180" << 174385.23 << 648000.0
                                   << "edLon=648000.00" << "0 180 0 0.00";
}

void TestLatLon::typedFormsAreReadBack()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, other);
    QFETCH(QString, dms);
    CDialogLatLon d;
    activate(d);
    d.setLatLon(174385.23, 8462.5);
    type(child<QLineEdit>(d, qPrintable(field)), text);

    QTEST(d.lat, "lat");
    QTEST(d.lon, "lon");
    QVERIFY(okEnabled(d));
    const QStringList rewritten = other.split('=');
    // The edit must rewrite the other text field of the same axis.
    QCOMPARE(child<QLineEdit>(d, qPrintable(rewritten[0]))->text(), rewritten[1]);
    const bool latitude = field.startsWith("edLat");
    const QString shown =
        QStringLiteral("%1 %2 %3 %4")
            .arg(child<QComboBox>(d, latitude ? "cbNS" : "cbEW")->currentIndex())
            .arg(child<QSpinBox>(d, latitude ? "sbLatDeg" : "sbLonDeg")->value())
            .arg(child<QSpinBox>(d, latitude ? "sbLatMin" : "sbLonMin")->value())
            .arg(child<QDoubleSpinBox>(d, latitude ? "sbLatSec" : "sbLonSec")->value(), 0, 'f',
                 2);
    QCOMPARE(shown, dms);

    // Accepted, the dialog returns what was typed.
    d.accept();
    // Closing the dialog must not change the values again, so both are compared once more
    // afterwards.
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QTEST(d.lat, "lat");
    QTEST(d.lon, "lon");
}

void TestLatLon::refusedTextIsNeverReturned_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Each of the ten texts is tried in all four fields, which makes 40 rows. Some of them are
    // numbers to common parsers, such as "inf", "0x10" and "1e3", but the fields take plain
    // decimals only.
    for (const char *field : {"edLat", "edLat_2", "edLon", "edLon_2"}) {
        for (const char *text :
             {"1e999", "inf", "nan", "-nan", "abc", "", "1.2.3", "0x10", "12 5", "1e3"})
            QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\"").arg(field, text)))
                << field << text;
    }
    // The limit is 90 * 3600 = 324000, so this is one arcsecond too far.
    QTest::newRow("latitude 324001") << "edLat" << "324001";
    QTest::newRow("latitude -324000.5") << "edLat" << "-324000.5";
    QTest::newRow("latitude 90.0001 degrees") << "edLat_2" << "90.0001";
    QTest::newRow("latitude -91 degrees") << "edLat_2" << "-91";
    // The arcsecond field takes both the signed and the eastern form, hence a range from -648000
    // to 1296000. The degree field takes only the signed form, so 180.5 and 360 are refused there.
    QTest::newRow("longitude past a turn") << "edLon" << "1296000.01";
    QTest::newRow("longitude past 180 west") << "edLon" << "-648001";
    QTest::newRow("longitude 180.5 degrees") << "edLon_2" << "180.5";
    QTest::newRow("longitude 360 degrees") << "edLon_2" << "360";
}

void TestLatLon::refusedTextIsNeverReturned()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    CDialogLatLon d;
    activate(d);
    d.setLatLon(174385.23, 8462.5);
    QLineEdit *edit = child<QLineEdit>(d, qPrintable(field));
    type(edit, text);

    QVERIFY(edit->property("invalid").toBool());
    QVERIFY(!okEnabled(d));
    // A refused text leaves the last good values in place on both axes.
    QCOMPARE(d.lat, 174385.23);
    QCOMPARE(d.lon, 8462.5);
    d.accept(); // Enter with OK disabled: the dialog stays open
    // Visibility has to be checked too, because a result of 0 is also what a rejected dialog
    // returns.
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);

    // Corrected, the field is taken again.
    type(edit, field.endsWith("_2") ? "1" : "3600");
    QVERIFY(!edit->property("invalid").toBool());
    QVERIFY(okEnabled(d));
    // One degree and 3600 arcseconds are the same angle, so one expected value serves all four
    // fields.
    QCOMPARE(field.startsWith("edLat") ? d.lat : d.lon, 3600.0);
}

void TestLatLon::hemisphereSwitchIgnoresRefusedText()
{
    CDialogLatLon d;
    activate(d);
    d.setLatLon(174385.23, 9015.5);
    type(child<QLineEdit>(d, "edLat"), "abc");
    type(child<QLineEdit>(d, "edLon"), "1e5");
    QVERIFY(!okEnabled(d));

    // The switch mirrors the value held and rewrites the refused text.
    auto *ns = child<QComboBox>(d, "cbNS");
    ns->setFocus();
    ns->setCurrentIndex(1);
    QCOMPARE(d.lat, -174385.23);
    auto *ew = child<QComboBox>(d, "cbEW");
    ew->setFocus();
    ew->setCurrentIndex(1);
    QCOMPARE(d.lon, 1286984.5);
    // Both axes held a refused text, and OK comes back only when neither is left.
    QCOMPARE(child<QLineEdit>(d, "edLon")->text(), QStringLiteral("1286984.50"));
    QVERIFY(okEnabled(d));
}

void TestLatLon::oneDecimalSeparator()
{
    // In French the seconds boxes would show "25,23" beside "174385.23".
    const QLocale saved;
    // Set before the dialog is built, because widgets take the default locale when they are
    // created. The block destroys the dialog before the saved locale is put back.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    {
        CDialogLatLon d;
        d.setLatLon(174385.23, 8462.5);
        QCOMPARE(child<QDoubleSpinBox>(d, "sbLatSec")->text(), QStringLiteral("25.23\""));
        QCOMPARE(child<QDoubleSpinBox>(d, "sbLonSec")->text(), QStringLiteral("2.50\""));
    }
    QLocale::setDefault(saved);
}

void TestLatLon::okAndCancel()
{
    ModalAnswerer answerer;
    {
        CDialogLatLon d;
        d.setLatLon(-174385.23, -5000.0);
        // The answer has to be arranged before exec(), which does not return until the dialog is
        // closed.
        answerer.answer([](QWidget *w) {
            auto *box = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            box->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QCOMPARE(d.lat, -174385.23);
        // The value comes back as it was loaded, not moved to 1291000.
        QCOMPARE(d.lon, -5000.0);
        QCOMPARE(answerer.seen().value(0).title, QStringLiteral("Latitude et longitude"));
    }
    {
        CDialogLatLon d;
        d.setLatLon(0.0, 0.0);
        answerer.answer([](QWidget *w) {
            auto *box = w->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            box->button(QDialogButtonBox::Cancel)->click();
        });
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }
}

void TestLatLon::loadedValueIsCheckedLikeTypedText_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("latBad");
    QTest::addColumn<bool>("lonBad");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1766461.19 / 3600 is about 490.7 degrees.
    QTest::newRow("latitude of 490 degrees") << 1766461.19 << 8462.5 << true << false;
    QTest::newRow("latitude -1296000") << -1296000.0 << 8462.5 << true << false;
    QTest::newRow("longitude NaN") << 174385.23 << nan << false << true;
    // Minus a full turn is refused because the signed form ends at -648000, although the
    // conversion functions can reduce it.
    QTest::newRow("longitude -1296000") << 174385.23 << -1296000.0 << false << true;
    QTest::newRow("longitude past a turn") << 174385.23 << 2000000.0 << false << true;
    QTest::newRow("both") << 400000.0 << nan << true << true;
    // The limits themselves are allowed: -90 degrees and one full turn.
    QTest::newRow("edges are fine") << -324000.0 << 1296000.0 << false << false;
    QTest::newRow("signed west is fine") << 0.0 << -648000.0 << false << false;
}

void TestLatLon::loadedValueIsCheckedLikeTypedText()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, latBad);
    QFETCH(bool, lonBad);
    CDialogLatLon d;
    activate(d);
    d.setLatLon(lat, lon);
    for (const char *name : {"edLat", "edLat_2"}) {
        // Both text fields of an axis carry the mark, and a tooltip is present exactly when the
        // value is bad. The other axis is not affected.
        QCOMPARE(child<QLineEdit>(d, name)->property("invalid").toBool(), latBad);
        QCOMPARE(child<QLineEdit>(d, name)->toolTip().isEmpty(), !latBad);
    }
    for (const char *name : {"edLon", "edLon_2"}) {
        QCOMPARE(child<QLineEdit>(d, name)->property("invalid").toBool(), lonBad);
        QCOMPARE(child<QLineEdit>(d, name)->toolTip().isEmpty(), !lonBad);
    }
    QCOMPARE(okEnabled(d), !latBad && !lonBad);

    // An unrelated edit keeps the mark: the hemisphere switch mirrors the
    // bad value, a spin box clamped at its end makes another bad one.
    auto *ns = child<QComboBox>(d, "cbNS");
    ns->setFocus();
    // 1 minus the index flips the box whichever hemisphere was loaded, so there is a real change
    // each time.
    ns->setCurrentIndex(1 - ns->currentIndex());
    auto *ew = child<QComboBox>(d, "cbEW");
    ew->setFocus();
    ew->setCurrentIndex(1 - ew->currentIndex());
    QCOMPARE(okEnabled(d), !latBad && !lonBad);
    d.accept();
    // With a bad value accept() must do nothing, which leaves the result at 0.
    QCOMPARE(d.result(), (latBad || lonBad) ? 0 : int(QDialog::Accepted));

    // Corrected, OK comes back.
    if (latBad)
        type(child<QLineEdit>(d, "edLat_2"), "45");
    // Only the axis that was bad is retyped, so a good one must have stayed good through both
    // switches.
    if (lonBad)
        type(child<QLineEdit>(d, "edLon_2"), "-2");
    QVERIFY(okEnabled(d));
    QVERIFY(!child<QLineEdit>(d, "edLat")->property("invalid").toBool());
    QVERIFY(!child<QLineEdit>(d, "edLon")->property("invalid").toBool());
}

void TestLatLon::randomSessionsNeverReturnABadValue()
{
    // Sessions on stored values that are already wrong, each a few random
    // edits of any control: whenever OK is enabled the pair is one that can
    // be written. Seeded: a failure replays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Seven of the eight pairs are bad on at least one axis. The last is good, so that the edits
    // can also start from a valid state.
    const double loads[][2] = {{1766461.19, 8462.5},   {-1296000.0, 8462.5},
                               {174385.23, nan},       {nan, nan},
                               {400000.0, 2000000.0},  {-324001.0, -648001.0},
                               {174385.23, -1296000.0}, {174385.23, 8462.5}};
    QRandomGenerator random(20261215);
    const char *spins[] = {"sbLatDeg", "sbLatMin", "sbLonDeg", "sbLonMin"};
    const char *fields[] = {"edLat", "edLat_2", "edLon", "edLon_2"};
    // Whether a text is accepted depends on the field: "324000" is a valid arcsecond latitude but
    // not a valid number of degrees, and "1296000" fits the arcsecond longitude alone.
    const char *texts[] = {"12", "-91", "324000", "abc", "179.5", "1296000", "-0.5", ""};
    int okSessions = 0;
    for (int session = 0; session < 200; ++session) {
        CDialogLatLon d;
        activate(d);
        const auto &load = loads[random.bounded(int(std::size(loads)))];
        d.setLatLon(load[0], load[1]);
        // One to five edits, since the upper bound is exclusive.
        const int edits = random.bounded(1, 6);
        for (int e = 0; e < edits; ++e) {
            switch (random.bounded(4)) {
            case 0: {
                auto *box = child<QComboBox>(d, random.bounded(2) ? "cbNS" : "cbEW");
                box->setFocus();
                box->setCurrentIndex(1 - box->currentIndex());
                break;
            }
            case 1: {
                auto *spin = child<QSpinBox>(d, spins[random.bounded(4)]);
                spin->setFocus();
                // Half of the draws go straight to the maximum, where a sum of degrees, minutes
                // and seconds comes closest to leaving the range.
                spin->setValue(random.bounded(2) ? spin->maximum()
                                                 : random.bounded(spin->maximum() + 1));
                break;
            }
            case 2: {
                auto *spin = child<QDoubleSpinBox>(d, random.bounded(2) ? "sbLatSec" : "sbLonSec");
                spin->setFocus();
                spin->setValue(spin->maximum());
                break;
            }
            default:
                type(child<QLineEdit>(d, fields[random.bounded(4)]),
                     texts[random.bounded(int(std::size(texts)))]);
                break;
            }
        }
        // With OK disabled the dialog cannot return the pair, so a bad value may still be held at
        // this point.
        if (!okEnabled(d))
            continue;
        ++okSessions;
        QVERIFY2(Geo::inRange(Geo::Axis::Latitude, d.lat),
                 qPrintable(QStringLiteral("session %1: lat %2").arg(session).arg(d.lat)));
        // A longitude may be held in the signed or in the eastern form, so it is enough that one
        // of the two ranges takes it.
        QVERIFY2(Geo::inRange(Geo::Axis::Longitude, d.lon, true) ||
                     Geo::inRange(Geo::Axis::Longitude, d.lon),
                 qPrintable(QStringLiteral("session %1: lon %2").arg(session).arg(d.lon)));
    }
    QVERIFY(okSessions > 0); // the sessions did reach OK: the check above ran
}

void TestLatLon::coordinatesChangedFollowsEveryReadableValue()
{
    CDialogLatLon d;
    activate(d);
    QList<QPair<double, double>> told;
    connect(&d, &CDialogLatLon::coordinatesChanged, this,
            [&](double lat, double lon) { told.append({lat, lon}); });
    d.setLatLon(174385.23, 8462.5);
    // Whatever loading reported is dropped, so the counts below cover the edits only.
    told.clear();
    type(child<QLineEdit>(d, "edLat_2"), "48.5");
    QCOMPARE(told.size(), 1);
    // 48.5 * 3600 = 174600, reported once for the whole edit.
    QCOMPARE(told.last().first, 174600.0);
    type(child<QLineEdit>(d, "edLat_2"), "abc"); // unreadable: nothing told
    QCOMPARE(told.size(), 1);
    auto *deg = child<QSpinBox>(d, "sbLonDeg");
    deg->setFocus();
    deg->setValue(3);
    // The latitude field still holds the refused text, yet a change of longitude is reported.
    QCOMPARE(told.size(), 2);
    // Minutes and seconds keep their loaded values of 21 and 2.5, so the sum is 12062.5.
    QVERIFY(std::abs(told.last().second - (3 * 3600 + 21 * 60 + 2.5)) < 1e-6);
}

QTEST_MAIN(TestLatLon)
#include "tst_latlon.moc"
