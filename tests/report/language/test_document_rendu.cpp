/*
 * Exercises the rendered document: its image store, its journal of events, the search for the
 * event under a point, and the French text that describes an event. Journal tests build their
 * events through one helper and hand them to Ajouter, which numbers them. An event's index runs
 * from 0 and its Numero from 1, so the two differ by one wherever they are compared. EvenementSous
 * returns such an index, or -1, while EvenementAuPoint fills an event given by the caller.
 */
#include "report/language/DocumentRendu.h"

#include <gtest/gtest.h>

using namespace zov::report;

namespace {

// The length is given because these are raw signature bytes. What follows them is plain text, so
// the store accepts data by its first bytes, without a decodable image behind them.
const QByteArray Png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("donnees");
const QByteArray Jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray("jfif");

TEST(DocumentRendu, ImagesStockeesUneFois)
{
    TxDocumentRendu d;
    EXPECT_EQ(d.AjouterImage(Png), QStringLiteral("image1"));
    // The same bytes get back the key they already have, and the count stays at 1.
    EXPECT_EQ(d.AjouterImage(QByteArray(Png)), QStringLiteral("image1"));
    EXPECT_EQ(d.NbImages(), 1);
    EXPECT_EQ(d.AjouterImage(Jpeg), QStringLiteral("image2"));
    // Empty or unrecognised data gets an empty key and uses up no number: the count is still 2
    // afterwards.
    EXPECT_EQ(d.AjouterImage(QByteArray()), QString());
    EXPECT_EQ(d.AjouterImage(QByteArray("du texte")), QString());
    EXPECT_EQ(d.NbImages(), 2);
    EXPECT_EQ(d.Image(QStringLiteral("image2")), Jpeg);
    EXPECT_TRUE(d.MemeImage(QStringLiteral("image1"), Png));
    EXPECT_FALSE(d.MemeImage(QStringLiteral("image1"), QByteArray()));
    EXPECT_FALSE(d.MemeImage(QStringLiteral("image1"), Jpeg));

    TxDocumentRendu copie;
    // Images taken over from another document keep their keys, so references such as image1 remain
    // valid in the copy.
    copie.ReprendreImages(&d);
    EXPECT_EQ(copie.Image(QStringLiteral("image1")), Png);
}

TEST(DocumentRendu, ClesInvalides)
{
    TxDocumentRendu d;
    d.AjouterImage(Png);
    EXPECT_TRUE(d.ContientImage(QStringLiteral("image1")));
    // A key must match exactly. An ordinary conversion of the digits would read 01 and +1 as 1 and
    // find the stored image under several spellings. image2 is well formed but lies past the
    // single image stored here.
    for (const char* cle : {"image0", "image01", "image", "image 1", "Image1", "image2", "image+1", "image-1", ""}) {
        EXPECT_FALSE(d.ContientImage(QString::fromLatin1(cle))) << cle;
        EXPECT_TRUE(d.Image(QString::fromLatin1(cle)).isEmpty()) << cle;
    }
}

// Each event spans x from 10 to 200, and its block is named after its y: 20 gives B20. Numero is
// left alone, since the journal assigns it.
TxEvenement Evenement(TxSorteEvenement sorte, int page, double y = 0, double hauteur = 0)
{
    TxEvenement e;
    e.Sorte = sorte;
    e.Page = page;
    e.X = 10;
    e.Largeur = 190;
    e.Y = y;
    e.Hauteur = hauteur;
    e.Bloc = QStringLiteral("B%1").arg(y);
    return e;
}

TEST(DocumentRendu, RetirerPagesAuDela)
{
    TxJournalExecution j;
    j.Ajouter(Evenement(sePose, 1));
    j.Ajouter(Evenement(seFinDePage, 1));
    j.Ajouter(Evenement(sePose, 3));
    j.Ajouter(Evenement(sePose, 2));
    TxEvenement message = Evenement(seMessage, 3);
    message.Texte = QStringLiteral("limite");
    j.Ajouter(message);
    j.Ajouter(Evenement(seFinDePage, 3));
    // The pages are 1, 1, 3, 2, 3, 3 before the call. The pose and the page end of page 3 go, but
    // its message stays, and the four events left are renumbered from 1 without a gap.
    j.RetirerPagesAuDela(2);
    ASSERT_EQ(j.Nombre(), 4);
    const int pages[] = {1, 1, 2, 3};
    for (int i = 0; i < j.Nombre(); ++i) {
        EXPECT_EQ(j.Evenements(i).Numero, i + 1);
        EXPECT_EQ(j.Evenements(i).Page, pages[i]);
    }
    EXPECT_EQ(j.Evenements(3).Texte, QStringLiteral("limite"));
    EXPECT_THROW(j.Evenements(4), std::out_of_range);
}

TEST(DocumentRendu, EvenementSous)
{
    TxDocumentRendu d;
    TxJournalExecution& j = d.Journal();
    // The first block covers y from 20 to 30 and the second from 30 to 35. Their shared edge, y =
    // 30, belongs to the lower one.
    const int haut = j.Ajouter(Evenement(sePose, 1, 20, 10));
    const int bas = j.Ajouter(Evenement(sePose, 1, 30, 5));
    j.Ajouter(Evenement(sePose, 1, 50, 0));     // never found
    j.Ajouter(Evenement(seFinDePage, 1, 0, 300)); // not a pose
    EXPECT_EQ(EvenementSous(&d, 1, 100, 30), bas);
    EXPECT_EQ(EvenementSous(&d, 1, 100, 29.5), haut);
    EXPECT_EQ(EvenementSous(&d, 1, 100, 20), haut);
    EXPECT_EQ(EvenementSous(&d, 1, 100, 50), -1);
    // x = 5 lies left of the band, which starts at 10, although y = 25 is inside the first block.
    EXPECT_EQ(EvenementSous(&d, 1, 5, 25), -1);   // in the margin
    EXPECT_EQ(EvenementSous(&d, 2, 100, 25), -1);
    EXPECT_EQ(EvenementSous(nullptr, 1, 100, 25), -1);
    // A block reposed over an earlier one is the one found.
    const int repose = j.Ajouter(Evenement(sePose, 1, 20, 10));
    EXPECT_EQ(EvenementSous(&d, 1, 100, 25), repose);

    TxEvenement e;
    EXPECT_TRUE(EvenementAuPoint(&d, 1, 100, 32, e));
    EXPECT_EQ(e.Numero, bas + 1);
    EXPECT_FALSE(EvenementAuPoint(&d, 1, 100, 80, e));
    // A failed search resets the event passed in, so the caller does not keep the one found just
    // before.
    EXPECT_EQ(e.Numero, 0);
}

TEST(DocumentRendu, DescriptionEvenement)
{
    TxEvenement pose = Evenement(sePose, 2, 45.25, 6);
    pose.Bloc = QStringLiteral("Corps");
    pose.Ligne = 12;
    EXPECT_EQ(DescriptionEvenement(pose), QStringLiteral("Ligne 12 : Corps, Imprimer, page 2, y = 45,25 mm, hauteur 6 mm"));
    // A line of 0 drops the "Ligne" prefix; the occurrence and the requesting line are added at
    // the end once they are set.
    pose.Ligne = 0;
    pose.Cause = cePoseFinScript;
    pose.Y = 12.5;
    pose.Occurrence = 2;
    pose.Occurrences = 3;
    pose.LigneAttente = 8;
    EXPECT_EQ(DescriptionEvenement(pose), QStringLiteral("Corps, fin de paire (B) posée à la fin du script, page 2, "
                                                         "y = 12,5 mm, hauteur 6 mm, occurrence 2/3, demandé ligne 8"));

    TxEvenement fin = Evenement(seFinDePage, 3);
    fin.Cause = ceSautPagePleine;
    fin.Bloc = QStringLiteral("Corps");
    EXPECT_EQ(DescriptionEvenement(fin), QStringLiteral("page 3 fermée, saut de page : page pleine (Corps)"));

    TxEvenement note = Evenement(seMessage, 1);
    note.Cause = ceErreur;
    note.Ligne = 4;
    note.Texte = QStringLiteral("division par zéro");
    EXPECT_EQ(DescriptionEvenement(note), QStringLiteral("Ligne 4 : erreur : division par zéro"));
    EXPECT_EQ(LibelleCause(ceJournal), QStringLiteral("journal"));
}

TEST(DocumentRendu, ReprendreRemplaceLeNombreDePages)
{
    TxJournalExecution de;
    const QVector<TxGlobaleNotee> globales = {{QStringLiteral("a"), QStringLiteral("1")},
                                              {QStringLiteral("total"), QStringLiteral("sur ") + MarqueNbPages}};
    TxEvenement e = Evenement(seMessage, 1);
    e.Texte = QStringLiteral("page 1/") + MarqueNbPages;
    // Both events added below hold the same implicitly shared array, which the pointer comparison
    // further down relies on.
    e.Globales = globales;
    de.Ajouter(e);
    de.Ajouter(e);
    de.LigneCourante = 9;

    TxJournalExecution j;
    // This event must disappear: Reprendre replaces the content instead of appending, so the count
    // is 2 and not 3. LigneCourante is not taken from the source either.
    j.Ajouter(Evenement(sePose, 7));
    j.Reprendre(&de, QStringLiteral("4"));
    ASSERT_EQ(j.Nombre(), 2);
    EXPECT_EQ(j.LigneCourante, 0);
    EXPECT_EQ(j.Evenements(0).Texte, QStringLiteral("page 1/4"));
    EXPECT_EQ(j.Evenements(1).Globales[1].Valeur, QStringLiteral("sur 4"));
    // The two events still share one array, and the source is untouched.
    EXPECT_EQ(j.Evenements(0).Globales.constData(), j.Evenements(1).Globales.constData());
    EXPECT_EQ(de.Evenements(0).Globales[1].Valeur, QStringLiteral("sur ") + MarqueNbPages);

    // With no page count given, the mark stays in the text and can still be replaced later.
    j.Reprendre(&de, QString());
    EXPECT_EQ(j.Evenements(0).Texte, QStringLiteral("page 1/") + MarqueNbPages);
    // Taking a journal over into itself must not empty it before it is read.
    j.Reprendre(&j, QStringLiteral("4"));
    EXPECT_EQ(j.Nombre(), 2);
}

} // namespace
