// The about window and its system-information window: what they hold with
// and without the optional data, their size at 144 dpi, copying and Escape.
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/APropos.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds about windows from hand-filled data, reads their texts back through their child widgets
// and drives them with simulated clicks and keys. Tests start from the same four identity fields
// and add the optional ones they need, so a text that appears or vanishes can be traced to a
// field. Windows are created without a parent and held by a unique_ptr, which deletes them when
// the test ends. Only the last test runs an event loop; the others inspect or click a window that
// they never show.
TxDonneesAPropos Minimum()
{
    TxDonneesAPropos d;
    d.Logiciel = QStringLiteral("Zov Rivura");
    d.Produit = QStringLiteral("Rivura");
    d.VersionAffichee = QStringLiteral("1.3");
    d.VersionComplete = QStringLiteral("1.3.2");
    return d;
}

// Walks the whole tree of children, not just the direct ones. An object adds at most one text,
// from the first branch that matches its type. Callers search the list by content, so its order
// does not matter.
QStringList Textes(QWidget* f)
{
    QStringList r;
    for (QObject* o : f->findChildren<QObject*>()) {
        if (auto* l = qobject_cast<QLabel*>(o))
            r << l->text();
        else if (auto* b = qobject_cast<TxBoutonAPropos*>(o))
            r << b->Texte();
        else if (auto* k = qobject_cast<TxLienAPropos*>(o))
            r << k->Texte();
    }
    return r;
}

TEST(APropos, SansDonneesFacultatives)
{
    TxEtatUi etat;
    std::unique_ptr<TxFenetreAPropos> f(CreerFenetreAPropos(nullptr, Minimum(), CouleursAProposDuTheme()));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("À propos de Zov Rivura"));
    EXPECT_EQ(f->width(), 580);
    const QStringList t = Textes(f.get());
    EXPECT_TRUE(t.contains(QStringLiteral("ÉDITEUR ET AIDE")));
    EXPECT_TRUE(t.contains(NomEditeur)) << "maker line";
    EXPECT_TRUE(t.contains(QStringLiteral("Informations système")));
    EXPECT_TRUE(t.contains(QStringLiteral("MENTIONS")));
    EXPECT_TRUE(t.contains(QStringLiteral("Merci d'utiliser Zov Rivura, conçu et suivi par %1.").arg(NomEditeur)));
    EXPECT_TRUE(t.contains(QStringLiteral("Fermer")));
    EXPECT_EQ(f->findChildren<TxBoutonAPropos*>().size(), 2);
    EXPECT_TRUE(f->findChildren<TxLienAPropos*>().isEmpty());
    // No version date: the build date.
    const QDate construit = DateConstruction().date();
    EXPECT_TRUE(construit.isValid());
    // value(0) gives an empty string when no text matches, so a missing version line fails the
    // check instead of reading past the end. Only the year is compared.
    EXPECT_TRUE(t.filter(QStringLiteral("Version 1.3.2 du ")).value(0).endsWith(QString::number(construit.year())));
    EXPECT_EQ(f->Filets().size(), 2);
}

TEST(APropos, AvecToutesLesDonnees)
{
    TxEtatUi etat;
    TxDonneesAPropos d = Minimum();
    d.DateVersion = DateHeure::Depuis(2026, 3, 14);
    d.FormeJuridique = QStringLiteral("SAS");
    d.Commune = QStringLiteral("Lyon");
    d.Site = QStringLiteral("zov.example");
    d.AdresseSite = QStringLiteral("https://zov.example");
    d.Support = QStringLiteral("support@zov.example");
    d.Revendeur = QStringLiteral("Revendu par Garage Services");
    d.AdresseNouveautes = QStringLiteral("https://zov.example/nouveautes");
    d.AvecRapport = true;
    d.AdresseCgv = QStringLiteral("https://zov.example/cgv");
    d.AdresseMentions = QStringLiteral("https://zov.example/mentions");
    // The second component has neither description nor address: its line must be the licence
    // alone, "MPL 1.1", where the first joins both parts as "Interface — LGPL 3".
    d.Composants = {{QStringLiteral("Qt"), QStringLiteral("Interface"), QStringLiteral("LGPL 3"), QStringLiteral("https://qt.io")},
                    {QStringLiteral("hunspell"), QString(), QStringLiteral("MPL 1.1"), QString()}};
    QStringList ouvertes;
    int actions = 0;
    // Both callbacks capture locals by reference; these are declared before the window and so
    // outlive it.
    std::unique_ptr<TxFenetreAPropos> f(CreerFenetreAPropos(nullptr, d, CouleursAProposDuTheme(), [&](int a) { actions += a; },
                                                            [&](const QString& a) { ouvertes << a; }));
    const QStringList t = Textes(f.get());
    EXPECT_TRUE(t.contains(QStringLiteral("Version 1.3.2 du 14 mars 2026")));
    EXPECT_TRUE(t.contains(NomEditeur + QStringLiteral(", SAS — Lyon")));
    EXPECT_TRUE(t.contains(QStringLiteral("Revendu par Garage Services")));
    EXPECT_TRUE(t.contains(QStringLiteral("Interface — LGPL 3")));
    EXPECT_TRUE(t.contains(QStringLiteral("MPL 1.1")));
    for (TxLienAPropos* l : f->findChildren<TxLienAPropos*>())
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, 2));
    // The data holds the bare address: the window itself adds the "mailto:" prefix.
    EXPECT_TRUE(ouvertes.contains(QStringLiteral("mailto:support@zov.example")));
    EXPECT_TRUE(ouvertes.contains(QStringLiteral("https://zov.example/cgv")));
    EXPECT_TRUE(ouvertes.contains(QStringLiteral("https://qt.io")));
    for (TxBoutonAPropos* b : f->findChildren<TxBoutonAPropos*>())
        if (b->Texte() == QStringLiteral("Rapport pour le support"))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    // The codes received are summed, so a click reported twice with code 1 would give 2 and fail.
    EXPECT_EQ(actions, 1);
    std::unique_ptr<TxFenetreAPropos> court(CreerFenetreAPropos(nullptr, Minimum(), CouleursAProposDuTheme()));
    EXPECT_GT(f->height(), court->height() + 100);
}

TEST(APropos, LargeurA144Dpi)
{
    TxEtatUi etat;
    ForcerPixelsParPouce(144);
    std::unique_ptr<TxFenetreAPropos> f(CreerFenetreAPropos(nullptr, Minimum(), CouleursAProposDuTheme()));
    // The 580 pixels expected in the first test, scaled: 580 × 144 / 96 = 870.
    EXPECT_EQ(f->width(), 870);
}

TEST(APropos, InformationsSystemeCopieEtEchapFermeLesDeux)
{
    TxEtatUi etat;
    TxDonneesAPropos d = Minimum();
    d.InformationsSysteme = {QStringLiteral("Serveur : localhost")};
    std::unique_ptr<TxFenetreAPropos> f(CreerFenetreAPropos(nullptr, d, CouleursAProposDuTheme()));
    const QStringList lignes = InformationsSysteme();
    // Stops the test here on another count, because the indexes below go up to 4.
    ASSERT_EQ(lignes.size(), 5);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Système : ")));
    EXPECT_TRUE(lignes[0].endsWith(QStringLiteral("64 bits")) || lignes[0].endsWith(QStringLiteral("32 bits")));
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("Écran : ")));
    EXPECT_TRUE(lignes[2].startsWith(QStringLiteral("Langue de l'interface : Français (fr)")));
    EXPECT_TRUE(lignes[4].startsWith(QStringLiteral("Compte : ")));
    EXPECT_TRUE(lignes[4].endsWith(QStringLiteral("True")) || lignes[4].endsWith(QStringLiteral("False")));
    bool vue = false;
    // Receives the second window when it opens. Its clicks are queued on a timer instead of being
    // made here, so they run once control is back in an event loop.
    f->OnInformations = [&](QDialog* info) {
        vue = true;
        auto* i = static_cast<TxFenetreInformations*>(info);
        // The five system lines, then the one supplied in the data, which must come last.
        EXPECT_EQ(i->Lignes().size(), 6);
        EXPECT_EQ(i->Lignes().last(), QStringLiteral("Serveur : localhost"));
        // Six lines of 38 pixels between 18 above and 52 below: 18 + 228 + 52 = 298.
        EXPECT_EQ(i->height(), 18 + 38 * 6 + 52);
        QTimer::singleShot(0, i, [i] {
            for (TxBoutonAPropos* b : i->findChildren<TxBoutonAPropos*>())
                if (b->Texte() == QStringLiteral("Copier"))
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_EQ(i->Retour(), QStringLiteral("Copié dans le presse-papiers."));
            const QString copie = QApplication::clipboard()->text();
            EXPECT_EQ(copie, i->Lignes().join(QStringLiteral("\r\n")));
            EXPECT_FALSE(copie.endsWith(u'\n'));
            QTest::keyClick(i, Qt::Key_Escape);
        });
        // Fallback that closes this window if Escape did not, ahead of the 10-second one on the
        // about window. With i as context, the timer dies with the window.
        QTimer::singleShot(8000, i, [i] { i->done(99); });
    };
    // Queued before exec(), which blocks until the window closes; the step runs from the dialog's
    // own event loop.
    QTimer::singleShot(0, f.get(), [&] {
        for (TxBoutonAPropos* b : f->findChildren<TxBoutonAPropos*>())
            if (b->Texte() == QStringLiteral("Informations système"))
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(f->isVisible()) << "the about window stays";
        QTest::keyClick(f.get(), Qt::Key_Escape);
    });
    QTimer::singleShot(10000, f.get(), [&] { f->done(99); });
    // Escape gives Rejected, while the fallback gives 99, so a window that stays open fails here
    // instead of hanging the run.
    EXPECT_EQ(f->exec(), QDialog::Rejected);
    // Without this, a hook that is never called would skip its checks unnoticed.
    EXPECT_TRUE(vue);
}

} // namespace
