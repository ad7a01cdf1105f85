// What the preview says of a run: the band, the journal lines and a run
// with a page limit.
#include "report/preview/Apercu.h"
#include "report/sources/SourceMemoire.h"
#include "report/templates/Modele.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Puts the script in a minimal template with one printable block, Corps. The script starts on the
// twelfth line of the text, yet the tests count its lines from 1.
std::unique_ptr<TxModele> Modele(const QString& script)
{
    return LireModeleTexte(U("modele\n  type FACTURE\n  numero 1\n  libelle \"Essai\"\n  page A4 portrait\nfin\n"
                             "bloc Corps\n  hauteur 100\n  texte 0 0 50 5 \"Corps\"\nfin\nscript\n")
                               + script + U("\nfin\n"),
                           U("essai"));
}

} // namespace

TEST(Apercu, LigneDUnEvenement)
{
    // The event's own line comes first and the waiting line serves only when there is none: 12 and
    // 3 give 12, 0 and 7 give 7. A negative line never comes out; the result is 0.
    const struct {
        int32_t Ligne, Attente, Attendu;
    } cas[] = {{12, 3, 12}, {0, 7, 7}, {0, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cas) {
        TxEvenement e;
        e.Ligne = c.Ligne;
        e.LigneAttente = c.Attente;
        EXPECT_EQ(LigneEvenement(e), c.Attendu) << c.Ligne << " " << c.Attente;
    }
}

TEST(Apercu, TexteDUnEvenementAvecSaLigne)
{
    TxEvenement e;
    e.Sorte = seMessage;
    e.Cause = ceJournal;
    e.Texte = U("bonjour");
    // The line ends are mixed on purpose, and the second line has extra blanks: the quoted line
    // must come out trimmed, with its inner blanks reduced to one.
    const QString script = U("x = 1\r\n  Voir   \"bonjour\"\nRem");
    EXPECT_EQ(TexteEvenement(e, script), DescriptionEvenement(e)); // no line
    e.Ligne = 2;
    EXPECT_EQ(TexteEvenement(e, script), DescriptionEvenement(e) + U(" — Voir \"bonjour\""));
    e.Ligne = 9; // beyond the script
    EXPECT_EQ(TexteEvenement(e, script), DescriptionEvenement(e));
    e.Ligne = 0;
    e.LigneAttente = 3;
    EXPECT_EQ(TexteEvenement(e, script), DescriptionEvenement(e) + U(" — Rem"));
}

TEST(Apercu, UneErreurGardeLesPagesFaites)
{
    TxSourceMemoire source;
    const auto modele = Modele(U("Imprimer Corps\nEjectePage\nImprimer Corps\nx = 1 / 0"));
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, {}, {}, U("FACTURE"));
    std::unique_ptr<TxDocumentRendu> d;
    // The call throws, yet must hand over the document first: d is the only way for the caller to
    // show the pages made before the error.
    EXPECT_THROW(RendreApercu(modele.get(), c, 0, d), ExReport);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->NbPages(), 2);
    EXPECT_TRUE(d->Interrompu);
    // The division is on the fourth line of the script; the template lines above it do not count.
    EXPECT_EQ(d->LigneInterruption, 4);
    const QString band = MessageInterruption(d.get());
    EXPECT_TRUE(band.startsWith(U("Le script s'est arrêté sur une erreur : Ligne 4 : "))) << band.toStdString();
    EXPECT_TRUE(band.contains(U("Les 2 pages"))) << band.toStdString();
}

TEST(Apercu, LimiteDePages)
{
    TxSourceMemoire source;
    // The script stops by itself at 50 turns, so the run without a limit below also ends.
    const auto modele = Modele(U("n = 0\nFaire\n  Imprimer Corps\n  EjectePage\n  n = n + 1\n  Si n = 50 alors Arrêter\nBoucler"));
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, {}, {}, U("FACTURE"));
    std::unique_ptr<TxDocumentRendu> d;
    RendreApercu(modele.get(), c, 3, d);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->NbPages(), 3);
    // Reaching the limit is a normal end: no exception, and the document is not marked as
    // interrupted.
    EXPECT_FALSE(d->Interrompu);
    // A limit of 0 means none. The last page eject may or may not open one more page, so the check
    // only asks for at least 50.
    RendreApercu(modele.get(), c, 0, d);
    EXPECT_GE(d->NbPages(), 50);
}

TEST(Apercu, SansModele)
{
    TxSourceMemoire source;
    // d starts with a document to show that a failed run empties it: the caller cannot mistake an
    // earlier preview for the result.
    std::unique_ptr<TxDocumentRendu> d = std::make_unique<TxDocumentRendu>();
    EXPECT_THROW(RendreApercu(nullptr, ContexteEdition(source.Source(), nullptr, {}, {}, {}), 0, d), ExReport);
    EXPECT_FALSE(d);
}
