/*
 * Builds the grid in SetUp without a source, then lets a test write customers, attach a source and
 * read, in that order, through Lire or through PartirDeClients, Attacher and a refresh. Callbacks
 * on the grid fill counters kept in the fixture, so a test can check what was raised as well as
 * the grid's state. Keys go through QTest, while mouse events are built by hand at points computed
 * from the grid's own geometry. A read may run in the background, so AttendreFin stands between a
 * refresh and the checks on its result.
 */
#pragma once
// A grid in a shown window over the generated customers of a fresh
// embedded dossier; the events it raised are counted.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zov::test {

class GrilleEssai : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        Fenetre = std::make_unique<TxFenetreEssai>(900, 500);
        Grille = new TxGrilleListe(Fenetre->Vue());
        Grille->setGeometry(0, 0, 900, 500);
        Fenetre->show();
        // Hooked before a source is attached, so the announcements of the first read count too.
        Grille->OnLigneChangee = [this](QObject*, int l) { Annonces.append(l); };
        Grille->OnLectureFinie = [this](QObject*) { ++Finies; };
        Grille->OnSelectionChangee = [this](QObject*) { ++Selections; };
        Grille->OnDispositionChangee = [this](QObject*) { ++Dispositions; };
        Grille->OnActiverLigne = [this](QObject*, int l) { Activees.append(l); };
    }
    void TearDown() override
    {
        // The flag outlives the fixture: left on, it would make a later test read in the
        // background.
        LectureFondActive = false;
        // The grid goes with its window, before the source it points to; reads still running are
        // then awaited before the base fixture closes down.
        Fenetre.reset();
        Source.reset();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
    void Attacher(bool fond = false)
    {
        LectureFondActive = fond;
        // The fixture owns the source and the grid only points to it. A second call frees the
        // former source, which the grid forgets by itself, before the new one is set.
        Source = SourceClientsEssai();
        Grille->SetSource(Source.get());
    }
    // n customers in the fresh copy SetUp opened, nothing written before:
    // made once per process and count (60,000 take a dozen seconds), the
    // dossier then copied over this case's file.
    void PartirDeClients(int n)
    {
        // Maps a count to its stored copy; both statics live as long as the process, and the
        // directory is deleted at its end.
        static std::map<int, QString> faits;
        static QTemporaryDir dossier;
        ASSERT_TRUE(dossier.isValid());
        const auto fait = faits.find(n);
        if (fait == faits.end())
            CreerClientsEssai(n);
        // Closed in both cases: the file is about to be copied out or replaced, and neither may
        // happen under an open connection.
        Connexion().Fermer();
        if (fait == faits.end()) {
            const QString copie = dossier.filePath(QString::number(n) + QStringLiteral(".FDB"));
            ASSERT_TRUE(QFile::copy(FBase->Chemin(), copie)) << qPrintable(copie);
            faits.emplace(n, copie);
        } else {
            // QFile::copy refuses to overwrite, so this case's file is removed first.
            ASSERT_TRUE(QFile::remove(FBase->Chemin()) && QFile::copy(fait->second, FBase->Chemin()));
            QFile::setPermissions(FBase->Chemin(), QFile::ReadOwner | QFile::WriteOwner);
        }
        Connexion().Ouvrir(FBase->Params());
    }
    // n customers, attached and read at once.
    void Lire(int n)
    {
        CreerClientsEssai(n);
        Attacher();
        Grille->Rafraichir();
        ASSERT_TRUE(AttendreFin());
    }
    bool AttendreFin()
    {
        // Both must be quiet, the source's read and the grid's own timer.
        return Attendre([this] { return !Grille->LectureEnCours() && !Grille->MinuterieActive(); }, 20000);
    }
    void Touche(int touche, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Grille, Qt::Key(touche), m); }
    // A mouse event sent straight to the grid.
    void Souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton = Qt::LeftButton,
                Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Qt wants the buttons still held after the event: a left press gives left, a left move
        // gives left with no causing button, a left release gives none with left as the cause.
        const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                             ? (type == QEvent::MouseMove ? Qt::MouseButtons(bouton) : Qt::NoButton)
                                             : Qt::MouseButtons(bouton);
        QMouseEvent e(type, p, Grille->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : bouton, boutons, m);
        QCoreApplication::sendEvent(Grille, &e);
    }
    void Clic(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Souris(QEvent::MouseButtonPress, p, Qt::LeftButton, m);
        Souris(QEvent::MouseButtonRelease, p, Qt::LeftButton, m);
    }
    // The centre of a visible column's cell in a band.
    QPoint Centre(int colonne, const QRect& bande) const
    {
        // The index counts visible columns only: a column at 90 and 220 wide gives x = 200.
        return QPoint(Grille->GaucheColonne(colonne) + Grille->LargeurColonne(colonne) / 2, bande.center().y());
    }
    // The middle of a display row.
    QPoint Rangee(int affichee, int x = 60) const
    {
        const QRect d = Grille->ZoneDonnees();
        // Counts display rows, group headings included, from the first one shown: with the zone at
        // y = 60, rows of 24 and no scrolling, row 2 gives 60 + 48 + 12 = 120. The row need not
        // exist, which lets a test aim below the last one.
        return QPoint(x, d.y() + (affichee - Grille->PremiereLigne()) * Grille->HauteurLigne() + Grille->HauteurLigne() / 2);
    }
    int Visible(const QString& nom) const
    {
        // The index shifts when a column is hidden or moved, so it must be asked again after
        // either; a hidden or unknown column gives -1.
        for (int i = 0; i < Source->NbColonnesVisibles(); ++i)
            if (Source->ColonneVisible(i)->Nom == nom)
                return i;
        return -1;
    }

    TxEtatUi Etat;
    std::unique_ptr<TxFenetreEssai> Fenetre;
    std::unique_ptr<TxSourceListe> Source;
    TxGrilleListe* Grille = nullptr;
    QVector<int> Annonces, Activees;
    int Finies = 0, Selections = 0, Dispositions = 0;
};

} // namespace zov::test
