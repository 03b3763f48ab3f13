/*
 * Builds a modal form in which the user lists navdata files, picks one of four areas and says
 * whether old content is replaced, then turns those entries into a NavData::Options. The path list
 * widget is itself the store: paths are shown with native separators and converted back to forward
 * slashes wherever they are read. The form has two ways out. choices() and setChoices() carry the
 * raw entries, unchecked, so they can be shown again, while accept() checks them through NavData
 * and fills the options. Editing a region, country or bound selects the matching radio button, so
 * the order in which fields are filled by code matters.
 */
#include "navdatadialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

NavDataDialog::NavDataDialog(const MapArea &mapArea, QWidget *parent)
    : QDialog(parent), m_mapArea(mapArea)
{
    setWindowTitle(tr("Données X-Plane / FlightGear"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("Fichiers apt.dat, nav.dat, fix.dat et awy.dat (ou "
                                "earth_nav.dat, earth_fix.dat, earth_awy.dat), compressés "
                                "(.gz) ou non, ou le répertoire qui les contient :"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_paths = new QListWidget(this);
    m_paths->setObjectName(QStringLiteral("lstNavDataPaths"));
    layout->addWidget(m_paths);
    auto *pathButtons = new QHBoxLayout;
    auto *files = new QPushButton(tr("Fichiers…"), this);
    files->setObjectName(QStringLiteral("btnNavDataFiles"));
    auto *directory = new QPushButton(tr("Répertoire…"), this);
    directory->setObjectName(QStringLiteral("btnNavDataDirectory"));
    auto *clear = new QPushButton(tr("Vider la liste"), this);
    pathButtons->addWidget(files);
    pathButtons->addWidget(directory);
    pathButtons->addWidget(clear);
    pathButtons->addStretch();
    layout->addLayout(pathButtons);
    connect(files, &QPushButton::clicked, this, &NavDataDialog::addFiles);
    connect(directory, &QPushButton::clicked, this, &NavDataDialog::addDirectory);
    connect(clear, &QPushButton::clicked, m_paths, &QListWidget::clear);

    auto *area = new QGridLayout;
    // The four radio buttons share this dialog as parent, which makes them mutually exclusive:
    // checking one unchecks the others.
    m_world = new QRadioButton(tr("Le monde entier"), this);
    m_world->setObjectName(QStringLiteral("rbNavDataWorld"));
    m_world->setChecked(true);
    m_regions = new QRadioButton(tr("Régions OACI :"), this);
    m_regions->setObjectName(QStringLiteral("rbNavDataRegions"));
    m_regionsEdit = new QLineEdit(this);
    m_regionsEdit->setObjectName(QStringLiteral("edNavDataRegions"));
    m_regionsEdit->setPlaceholderText(tr("par exemple LF,EB"));
    m_countries = new QRadioButton(tr("Pays :"), this);
    m_countries->setObjectName(QStringLiteral("rbNavDataCountries"));
    m_countriesEdit = new QLineEdit(this);
    m_countriesEdit->setObjectName(QStringLiteral("edNavDataCountries"));
    m_countriesEdit->setPlaceholderText(tr("par exemple FR,BE"));
    m_box = new QRadioButton(tr("Zone (sud, ouest, nord, est en degrés) :"), this);
    m_box->setObjectName(QStringLiteral("rbNavDataBox"));
    auto *bounds = new QHBoxLayout;
    const char *names[4] = {"sbNavDataSouth", "sbNavDataWest", "sbNavDataNorth", "sbNavDataEast"};
    for (int i = 0; i < 4; ++i) {
        m_bounds[i] = new QDoubleSpinBox(this);
        m_bounds[i]->setObjectName(QLatin1String(names[i]));
        m_bounds[i]->setDecimals(4);
        // Bounds run south, west, north, east, so even indexes are latitudes (±90) and odd ones
        // longitudes (±180): i = 2 is north and gets 90, i = 3 is east and gets 180.
        const double limit = i % 2 == 0 ? 90.0 : 180.0;
        m_bounds[i]->setRange(-limit, limit);
        bounds->addWidget(m_bounds[i]);
        // valueChanged also fires when code calls setValue with a different value, not just on
        // typing. Whoever fills the bounds must therefore set the wanted radio button afterwards,
        // as setChoices does.
        connect(m_bounds[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), m_box,
                [this] { m_box->setChecked(true); });
    }
    auto *mapButton = new QPushButton(tr("Zone affichée sur la carte"), this);
    mapButton->setObjectName(QStringLiteral("btnNavDataMapArea"));
    // Without a callback there is no map to ask, so the button stays greyed out.
    mapButton->setEnabled(bool(m_mapArea));
    bounds->addWidget(mapButton);
    connect(mapButton, &QPushButton::clicked, this, &NavDataDialog::useMapArea);
    // textEdited, unlike textChanged, is not emitted by setText, so setChoices can fill both code
    // fields without moving the selection.
    connect(m_regionsEdit, &QLineEdit::textEdited, m_regions, [this] { m_regions->setChecked(true); });
    connect(m_countriesEdit, &QLineEdit::textEdited, m_countries,
            [this] { m_countries->setChecked(true); });
    area->addWidget(m_world, 0, 0, 1, 2);
    area->addWidget(m_regions, 1, 0);
    area->addWidget(m_regionsEdit, 1, 1);
    area->addWidget(m_countries, 2, 0);
    area->addWidget(m_countriesEdit, 2, 1);
    area->addWidget(m_box, 3, 0);
    area->addLayout(bounds, 3, 1);
    layout->addLayout(area);

    m_replace = new QCheckBox(tr("Remplacer : supprimer d'abord ce que la zone contenait (les "
                                 "tables entières pour le monde entier)"),
                              this);
    m_replace->setObjectName(QStringLiteral("cbNavDataReplace"));
    layout->addWidget(m_replace);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblNavDataError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    layout->addWidget(m_error);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Convertir"));
    // Ok goes to the overridden accept, which keeps the dialog open when a check fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &NavDataDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NavDataDialog::reject);
    layout->addWidget(buttons);
}

// Replaces the whole list, whereas the two pickers append to it.
void NavDataDialog::setPaths(const QStringList &paths)
{
    m_paths->clear();
    for (const QString &p : paths)
        m_paths->addItem(QDir::toNativeSeparators(p));
}

QString NavDataDialog::startDirectory() const
{
    if (m_paths->count() == 0)
        return QString();
    // The first entry decides: a listed directory is opened itself, a listed file opens the
    // directory that holds it.
    const QFileInfo first(QDir::fromNativeSeparators(m_paths->item(0)->text()));
    return first.isDir() ? first.absoluteFilePath() : first.absolutePath();
}

void NavDataDialog::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(
        this, tr("Fichiers X-Plane / FlightGear"), startDirectory(),
        tr("Données de navigation (*.dat *.dat.gz);;Tous (*)"));
    // A cancelled picker returns an empty list, so nothing is added.
    for (const QString &f : files)
        m_paths->addItem(QDir::toNativeSeparators(f));
}

void NavDataDialog::addDirectory()
{
    const QString dir = QFileDialog::getExistingDirectory(
        this, tr("Répertoire des données X-Plane / FlightGear"), startDirectory());
    if (!dir.isEmpty())
        addDirectoryPath(dir);
}

void NavDataDialog::addDirectoryPath(const QString &dir)
{
    // Gives the number of file kinds that have a file under path, or 0 when findSources fails.
    // Each kind has its slot in sources->files, empty when no file was found for it.
    auto found = [](const QString &path, NavData::Sources *sources) {
        QString error;
        if (!NavData::findSources({path}, sources, &error))
            return 0;
        return int(std::count_if(std::begin(sources->files), std::end(sources->files),
                                 [](const QString &f) { return !f.isEmpty(); }));
    };
    NavData::Sources sources;
    int count = found(dir, &sources);
    if (count < NavData::kindCount) {
        NavData::Sources above;
        const QString parent = QFileInfo(dir).absolutePath();
        // The parent is used when it holds strictly more kinds, and its result then replaces the
        // directory's instead of being merged with it. With 1 kind here and 3 above, the 3 are
        // listed; with 2 and 2, the chosen directory wins. The path comparison stops the search at
        // a root, which is its own parent.
        if (parent != QFileInfo(dir).absoluteFilePath() && found(parent, &above) > count) {
            sources = above;
            count = NavData::kindCount;
        }
    }
    if (sources.isEmpty()) {
        // Nothing was recognised, but the directory is still listed so that the user sees the
        // choice; accept will hand it to findSources again.
        m_paths->addItem(QDir::toNativeSeparators(dir));
        return;
    }
    for (const QString &f : sources.files) {
        if (!f.isEmpty())
            m_paths->addItem(QDir::toNativeSeparators(f));
    }
}

// Saves the texts and bounds of every area, not just the selected one, so that entries for the
// others come back too. Nothing is validated here.
EditorSettings::NavDataChoices NavDataDialog::choices() const
{
    EditorSettings::NavDataChoices c;
    for (int i = 0; i < m_paths->count(); ++i)
        c.paths << QDir::fromNativeSeparators(m_paths->item(i)->text());
    c.area = m_regions->isChecked()     ? QStringLiteral("regions")
             : m_countries->isChecked() ? QStringLiteral("countries")
             : m_box->isChecked()       ? QStringLiteral("box")
                                        : QStringLiteral("world");
    c.regions = m_regionsEdit->text();
    c.countries = m_countriesEdit->text();
    for (QDoubleSpinBox *b : m_bounds)
        c.box << b->value();
    c.replace = m_replace->isChecked();
    return c;
}

void NavDataDialog::setChoices(const EditorSettings::NavDataChoices &c)
{
    setPaths(c.paths);
    m_regionsEdit->setText(c.regions);
    m_countriesEdit->setText(c.countries);
    // A shorter saved list leaves the remaining bounds as they are, and values past the fourth are
    // ignored.
    for (int i = 0; i < c.box.size() && i < 4; ++i)
        m_bounds[i]->setValue(c.box.at(i));
    // An unknown or empty area name falls back to the world. This selection has to follow the
    // setValue calls above, since a changed bound checks m_box.
    QRadioButton *area = c.area == QLatin1String("regions")     ? m_regions
                         : c.area == QLatin1String("countries") ? m_countries
                         : c.area == QLatin1String("box")       ? m_box
                                                                : m_world;
    area->setChecked(true);
    m_replace->setChecked(c.replace);
}

void NavDataDialog::useMapArea()
{
    double v[4];
    // v is uninitialised until the callback returns true, so it must not be read before this test.
    if (!m_mapArea || !m_mapArea(&v[0], &v[1], &v[2], &v[3]))
        return;
    for (int i = 0; i < 4; ++i)
        m_bounds[i]->setValue(v[i]);
    // Needed even though changed bounds select the box: setValue emits nothing when the value is
    // the same, for example when the map has not moved since the last click.
    m_box->setChecked(true);
}

// Runs the checks in sequence, each skipped once one has failed, so the label shows the first
// error. With the world selected no area is parsed and o.area keeps its defaults.
void NavDataDialog::accept()
{
    NavData::Options o;
    QStringList paths;
    for (int i = 0; i < m_paths->count(); ++i)
        paths << QDir::fromNativeSeparators(m_paths->item(i)->text());
    QString error;
    bool ok = !paths.isEmpty();
    if (!ok)
        error = tr("Choisissez les fichiers ou le répertoire des données.");
    ok = ok && NavData::findSources(paths, &o.sources, &error);
    if (ok && m_regions->isChecked())
        ok = NavData::parseCodes(m_regionsEdit->text(), &o.area.regions, &error);
    if (ok && m_countries->isChecked())
        ok = NavData::parseCodes(m_countriesEdit->text(), &o.area.countries, &error);
    if (ok && m_box->isChecked()) {
        const QString box = QStringLiteral("%1,%2,%3,%4")
                                .arg(m_bounds[0]->value())
                                .arg(m_bounds[1]->value())
                                .arg(m_bounds[2]->value())
                                .arg(m_bounds[3]->value());
        ok = NavData::parseBox(box, &o.area, &error);
    }
    if (!ok) {
        m_error->setText(error);
        return;
    }
    o.replace = m_replace->isChecked();
    // Stored after every check has passed, so a refused attempt leaves the earlier options
    // untouched.
    m_options = o;
    QDialog::accept();
}
