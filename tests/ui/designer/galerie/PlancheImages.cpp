// Sheets "images", "images-gif" and "images-ce-pc" of the gallery: the
// image picker on a folder made here, its thumbnails all drawn; a GIF chosen,
// its blocking message shown; "Ce PC" read from a mounts file of its own.
#include "tests/ui/designer/galerie/PlanchesConcepteur.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "report/designer/DossiersImages.h"
#include "ui/designer/Images.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace zov::test {

namespace {

// The same folder at every run, so that the breadcrumb reads the same.
QString DossierFixe() { return QDir::tempPath() + QStringLiteral("/zov-galerie-images"); }

void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(octets);
}

// A small picture: a gradient, a disc, the edge of a band.
void Dessin(const QString& chemin, int l, int h, QColor a, QColor b, const char* format, bool transparent = false)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QImage i(l, h, QImage::Format_ARGB32);
    i.fill(transparent ? Qt::transparent : a);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, l, h);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    if (!transparent)
        p.fillRect(i.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(transparent ? QBrush(g) : QBrush(QColor(255, 255, 255, 170)));
    const int d = std::min(l, h) * 2 / 3;
    p.drawEllipse(QRect((l - d) / 2, (h - d) / 2, d, d));
    p.fillRect(QRect(0, h - h / 6, l, h / 6), QColor(0, 0, 0, 50));
    p.end();
    i.save(chemin, format);
}

// The templates folder: its pictures, one subfolder, a GIF and an SVG.
QString PreparerModeles()
{
    const QString racine = DossierFixe();
    QDir(racine).removeRecursively();
    const QString m = racine + QStringLiteral("/modeles");
    const QString d = m + QStringLiteral("/images");
    Dessin(d + QStringLiteral("/logo.png"), 160, 80, QColor(0x2E, 0x7D, 0x5B), QColor(0x9C, 0xD6, 0xB4), "PNG");
    Dessin(d + QStringLiteral("/entete.png"), 420, 120, QColor(0x1F, 0x6F, 0xC4), QColor(0xB9, 0xD6, 0xF5), "PNG");
    Dessin(d + QStringLiteral("/photo atelier.jpg"), 640, 480, QColor(0x8A, 0x5A, 0x2B), QColor(0xE6, 0xC0, 0x8F), "JPG");
    Dessin(d + QStringLiteral("/signature.png"), 200, 90, QColor(0x6A, 0x3D, 0x9A), QColor(0xD9, 0xC6, 0xF0), "PNG", true);
    Dessin(d + QStringLiteral("/cachet10.png"), 90, 90, QColor(0xC4, 0x3B, 0x3B), QColor(0xF2, 0xB8, 0xB8), "PNG");
    Dessin(d + QStringLiteral("/cachet2.png"), 90, 90, QColor(0xE6, 0xA6, 0x39), QColor(0xF8, 0xE2, 0xB0), "PNG");
    Ecrire(d + QStringLiteral("/fond.svg"),
           "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
           "<rect width='120' height='80' fill='#F4F6F8'/>"
           "<circle cx='60' cy='40' r='30' fill='#E6A639'/></svg>");
    // Qt writes no GIF: the smallest one, by hand
    Ecrire(d + QStringLiteral("/anim.gif"), QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                      "!\xf9\x04\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00"
                                                      "\x01\x00\x00\x02\x02D\x01\x00;",
                                                      43));
    QDir().mkpath(d + QStringLiteral("/logos"));
    QDir().mkpath(d + QStringLiteral("/archives 2024"));
    // the disks of "Ce PC", the pseudo ones left out by the picker
    Ecrire(racine + QStringLiteral("/mounts"), "/dev/sda2 / ext4 rw 0 0\n"
                                               "proc /proc proc rw 0 0\n"
                                               "sysfs /sys sysfs rw 0 0\n"
                                               "/dev/sda3 /home ext4 rw 0 0\n"
                                               "//serveur/partage /mnt/partage cifs rw 0 0\n"
                                               "/dev/sdb1 /media/cle vfat rw 0 0\n"
                                               "/dev/sr0 /media/cdrom iso9660 ro 0 0\n");
    report::DefinirSourcesMontages(racine + QStringLiteral("/mounts"), racine + QStringLiteral("/etiquettes"));
    TFImages::Oublier();
    return m;
}

// The picker of a zone holding "images/logo.png", the step run on it once
// every thumbnail is drawn.
std::function<void()> PlancheImages(TxVue* vue, const std::function<void(TFImages*)>& etape)
{
    const QString m = PreparerModeles();
    PlancheDialogue(vue, [etape](QDialog* d) {
        auto* f = dynamic_cast<TFImages*>(d);
        if (!f)
            return;
        if (etape)
            etape(f);
        while (f->ProchaineMiniature() >= 0)
            f->Tick();
        f->Tick();
    }, [m] {
        QString fichier;
        TFImages::Choisir(m, QStringLiteral("images/logo.png"), fichier);
    });
    report::DefinirSourcesMontages({}, {});
    TFImages::Oublier();
    QDir(DossierFixe()).removeRecursively();
    return {};
}

int Indice(TFImages* f, const QString& nom)
{
    for (int i = 0; i < f->Vue().size(); ++i)
        if (f->Vue()[i].Nom == nom)
            return i;
    return -1;
}

} // namespace

[[maybe_unused]] const bool InscritesImages =
    InscrirePlanche(QStringLiteral("images"), QSize(1020, 660),
                    [](TxVue* v, bool) { return PlancheImages(v, {}); }) &&
    InscrirePlanche(QStringLiteral("images-gif"), QSize(1020, 660),
                    [](TxVue* v, bool) {
                        return PlancheImages(v, [](TFImages* f) { f->Grille()->Choisir(Indice(f, QStringLiteral("anim.gif"))); });
                    }) &&
    InscrirePlanche(QStringLiteral("images-ce-pc"), QSize(1020, 660), [](TxVue* v, bool) {
        return PlancheImages(v, [](TFImages* f) { f->Ouvrir(report::CePC, {}); });
    });

} // namespace zov::test
