// Sheet "reprise": the four pages of the migration window, drawn as they
// show (its colours are its own, whatever the theme): the old folders found,
// the dossier created, the trial that succeeded, and the real run whose
// upkeep failed after the commit; sheet "reprise-table-absente": a trial
// over a base that lost a table. Live, the window itself opens.
#include "migration/fenetre/FenetreMigration.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_reprise {

// Leaves an empty file at the path: opening for writing creates it, and QFile closes it when the
// function ends. The folder is made first because open does not create folders.
void Poser(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    (void)f.open(QIODevice::WriteOnly);
}

// The other two summaries edit this one by position: ResumeEntretien rewrites the first line and
// the one before last, and ResumeTableAbsente inserts at index 2 and rewrites the last. Moving a
// line here means checking both.
QStringList ResumeEssai()
{
    return {QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - ESSAI (rien ne sera gardé)"),
            QStringLiteral("  15/03/2025 14:03"),
            QString(),
            QStringLiteral("Ce qui est repris"),
            QStringLiteral("  Clients : 1 482 repris sur 1 482"),
            QStringLiteral("  Fournisseurs : 57 repris sur 57"),
            QStringLiteral("  Véhicules : 2 113 repris sur 2 120 (7 sans immatriculation ni numéro de série)"),
            QStringLiteral("  FACCLI : total HT 1 254 877,32"),
            QStringLiteral("  Financier : 312 reprises de ce qui était réglé (98 412,10), 4 encaissements non lettrés (612,00), reste dû 14 220,45 ; 2 banques"),
            QString(),
            QStringLiteral("Ce que devient chaque table de l'ancien logiciel"),
            QStringLiteral("  GestMra.mdb    Texte standard                non reprise : textes types de l'ancien logiciel"),
            QString(),
            QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide."),
            QStringLiteral("  3 points à regarder dans le journal ; durée 00:01:42")};
}

QStringList ResumeEntretien()
{
    QStringList l = ResumeEssai();
    l[0] = QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - APPLICATION");
    // Of 15 lines this is index 13, the one saying that the trial was cancelled. It must come
    // before the append below: with 16 lines, size() - 2 would hit the line of points instead.
    l.replace(l.size() - 2, QStringLiteral("Reprise appliquée."));
    l << QStringLiteral("  BLOQUANT  La base est utilisée par un autre poste.");
    return l;
}

// Declared ahead because PlancheTableAbsente, defined before it, hands its live case over to it.
std::function<void()> PlancheReprise(TxVue* vue, bool vivant);

// A trial over an old base whose copy lost its vehicles' table.
QStringList ResumeTableAbsente()
{
    QStringList l = ResumeEssai();
    // The five inserts go in at rising positions, 2 to 6, so they read in order. The blank line
    // that stood at index 2 ends up at 7 and parts the new section from the next.
    l.insert(2, QString());
    l.insert(3, QStringLiteral("Tables que la reprise cherche et ne trouve pas"));
    l.insert(4, QStringLiteral("  Véhicules : pas de table Vehicule dans GestMra.mdb"));
    l.insert(5, QStringLiteral("  Une copie abîmée perd des tables : recopiez GestMra.mdb depuis le poste de l'ancien logiciel,"));
    l.insert(6, QStringLiteral("  puis relancez la reprise. Ce qui manque aussi à l'original n'est pas repris."));
    // Found by its text, since the inserts have moved this line from index 6 to 11. The figure in
    // the prefix spares the new line that also begins with the vehicles.
    l.removeIf([](const QString& x) { return x.startsWith(QStringLiteral("  Véhicules : 2 113")); });
    l.last() = QStringLiteral("  4 points à regarder dans le journal ; durée 00:01:39");
    return l;
}

// The window drawn as a 144 dpi screen shows it, at `ou` on the sheet.
void Dessiner(TxVue* vue, TxFenetreMigration& f, QPoint ou)
{
    // The program keeps Qt's scaling: on a 144 dpi screen its logical
    // pixels are drawn half as large again.
    const double echelle = PixelsParPouce(nullptr) / 96.0;
    // Sized in the scaled pixels: a window of 760 x 560 at 144 dpi gives a scale of 1.5 and a
    // picture of 1140 x 840.
    QPixmap dessin((QSizeF(f.size()) * echelle).toSize());
    dessin.fill(Qt::white);
    {
        // The inner block ends the painter before the label takes the pixmap.
        QPainter p(&dessin);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(echelle, echelle);
        f.render(&p);
    }
    // The label belongs to the sheet and holds a picture, so the window itself may be destroyed as
    // soon as this returns.
    auto* image = new QLabel(vue);
    image->setPixmap(dessin);
    image->setGeometry(QRect(ou * echelle, dessin.size()));
}

std::function<void()> PlancheTableAbsente(TxVue* vue, bool vivant)
{
    if (vivant)
        return PlancheReprise(vue, true);
    TxFenetreMigration f;
    f.ChampGestion->setText(QStringLiteral("/srv/velcor/Velcor"));
    f.ChampFinancier->setText(QStringLiteral("/srv/velcor/Tralmo"));
    f.Montrer(2);
    // Showing page 2 fills the list with this machine's dossiers, so the sample one is put in
    // afterwards.
    f.ListeDossiers->clear();
    f.ListeDossiers->addItem(QStringLiteral("RIVURA1 - Garage Rivura"));
    f.ListeDossiers->setCurrentIndex(0);
    f.Montrer(3);
    f.Finir(3, true, QStringLiteral("/var/lib/zovrivura/RIVURA1/Reprise Velcor/rapport_essai_20250315_140327.txt"), false, ResumeTableAbsente(), 1);
    Dessiner(vue, f, QPoint(10, 10));
    // The sheet is already drawn; only the live case returns something to run.
    return {};
}

std::function<void()> PlancheReprise(TxVue* vue, bool vivant)
{
    if (vivant) {
        auto* note = new QLabel(QStringLiteral("La fenêtre de la reprise est ouverte à côté, sur les réglages de ce poste."), vue);
        note->setGeometry(24, 24, 700, 30);
        return [] {
            auto* f = new TxFenetreMigration();
            // Nothing else owns this window, so closing it is what frees it.
            f->setAttribute(Qt::WA_DeleteOnClose);
            f->show();
        };
    }
    QTemporaryDir anciens;
    const QString gestion = anciens.path() + QStringLiteral("/Velcor");
    Poser(gestion + QStringLiteral("/GestMra.mdb"));
    Poser(gestion + QStringLiteral("/Biblio.mdb"));
    Poser(anciens.path() + QStringLiteral("/Tralmo/FINANCE.mdb"));
    const QString journal = QStringLiteral("/var/lib/zovrivura/RIVURA1/Reprise Velcor/rapport_%1_20250315_140327.txt");

    for (int page = 1; page <= 4; ++page) {
        TxFenetreMigration f;
        f.ChampGestion->setText(QStringLiteral("/srv/velcor/Velcor"));
        f.ChampFinancier->setText(QStringLiteral("/srv/velcor/Tralmo"));
        if (page == 1) {
            // The fields point at the temporary folders just long enough for InformationSource to
            // find files by name. The fixed paths then replace them, so the random name of the
            // temporary folder never shows in the drawing.
            f.ChampGestion->setText(gestion);
            f.ChampFinancier->setText(anciens.path() + QStringLiteral("/Tralmo"));
            f.EtiquetteSource->setText(f.InformationSource());
            f.ChampGestion->setText(QStringLiteral("/srv/velcor/Velcor"));
            f.ChampFinancier->setText(QStringLiteral("/srv/velcor/Tralmo"));
        }
        f.Montrer(page);
        if (page >= 2) {
            f.ListeDossiers->clear();
            f.ListeDossiers->addItem(QStringLiteral("RIVURA1 - Garage Rivura"));
            f.ListeDossiers->setCurrentIndex(0);
            f.EtiquetteDossier->setText(QStringLiteral("Dossier créé : RIVURA1\n/var/lib/zovrivura/RIVURA1"));
        }
        // Page 4 also gets the successful trial, because the real run is only open after one.
        if (page >= 3)
            f.Finir(3, true, journal.arg(QStringLiteral("essai")), false, ResumeEssai());
        if (page == 4) {
            f.Montrer(4);
            f.Finir(4, false, journal.arg(QStringLiteral("application")), true, ResumeEntretien());
        }
        // Two columns and two rows: page 2 goes to (790, 10), page 3 to (10, 590) and page 4 to
        // (790, 590). Steps of 780 and 580 leave 20 between windows of 760 x 560.
        Dessiner(vue, f, QPoint(((page - 1) % 2) * 780 + 10, ((page - 1) / 2) * 580 + 10));
    }
    return {};
}

// These constants exist for their initialisation, which registers the sheets as the program
// starts. The size follows the grid before scaling: 790 + 760 = 1550 and 590 + 560 = 1150.
const bool Inscrite = InscrirePlanche(QStringLiteral("reprise"), QSize(1550, 1150), PlancheReprise);
const bool InscriteTableAbsente = InscrirePlanche(QStringLiteral("reprise-table-absente"), QSize(790, 590), PlancheTableAbsente);

} // namespace galerie_planche_reprise

} // namespace zov::test
