/*
 * Saves draft documents and reads their lines back with plain SQL, to pin down what the save
 * writes and what it changes in the caller's object. Orders are renumbered, blank lines left out,
 * texts and accounts normalised, and lines no longer in the document deleted. Several tests save
 * the same object twice, relying on the ids and orders the first save put into it. Refused saves
 * must leave the database as it was. The last test needs no database and checks the cleaning of
 * representatives in memory.
 */
#include "core/Preferences.h"
#include "data/documents/EcritureLignes.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// An order of 0 means none was chosen; the save then numbers the line from its position.
TxLigneVente Ligne(const QString& reference, int32_t ordre = 0)
{
    TxLigneVente l;
    l.Reference = reference;
    l.Libelle = QStringLiteral("Libellé ") + reference;
    l.Ordre = ordre;
    l.PrixUnitaireHt = M("5.00");
    return l;
}

// A text line with no content is what the save treats as blank.
TxLigneVente Blanche()
{
    TxLigneVente l;
    l.TypeLigne = QStringLiteral("TEXTE");
    return l;
}

class EcritureLignes : public DossierPieces {
protected:
    TxPieceVente Brouillon(const QVector<TxLigneVente>& lignes)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("CDECLI"));
        p.IdTiers = FClient;
        p.Lignes = lignes;
        return p;
    }
    // The stored lines of the document, as "reference:ordre:parent" by order.
    static QStringList Stockees(qint64 id)
    {
        // NULL references show as "-" and NULL parents as 0, so a line without a parent ends in
        // ":0".
        QStringList r;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT COALESCE(REFERENCE, '-'), ORDRE, COALESCE(ORDRE_PARENT, 0) FROM PIECES_VENTE_LIGNES "
            "WHERE ID_PIECE = ? ORDER BY ORDRE"));
        q->Lier(0, id);
        // Ouvrir() already stands on the first row and returns false when there is none, so a
        // document without lines gives an empty list.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            r << QStringLiteral("%1:%2:%3").arg(q->Champ(0).Texte()).arg(q->Champ(1).Entier()).arg(q->Champ(2).Entier());
        return r;
    }
};

TEST_F(EcritureLignes, RenumerotationParenteEtLignesBlanches)
{
    struct Cas {
        QVector<int32_t> Ordres;
        QStringList Attendu;
    };
    // A line keeps its order if it is above the previous one, otherwise it takes the previous plus
    // one. So 10, 20, 30 keeps its gaps, 1, 1, 1 becomes 1, 2, 3, and in 5, 3 the second line
    // becomes 6.
    const QVector<Cas> cas = {
        {{10, 20, 30}, {"A:10:0", "B:20:0", "C:30:0"}},
        {{1, 1, 1}, {"A:1:0", "B:2:0", "C:3:0"}},
        {{5, 3}, {"A:5:0", "B:6:0"}},
        {{0, 0, 0}, {"A:1:0", "B:2:0", "C:3:0"}},
    };
    for (const Cas& c : cas) {
        QVector<TxLigneVente> lignes;
        for (qsizetype i = 0; i < c.Ordres.size(); ++i)
            lignes << Ligne(QString(QChar(char16_t(u'A' + i))), c.Ordres[i]);
        TxPieceVente p = Brouillon(lignes);
        const qint64 id = P::EnregistrerBrouillon(p);
        EXPECT_EQ(Stockees(id), c.Attendu) << c.Attendu.join(u' ').toStdString();
        // The new orders must also be in the caller's object, or its next save would start from
        // stale ones.
        for (qsizetype i = 0; i < p.Lignes.size(); ++i)
            EXPECT_EQ(QStringLiteral("%1:%2:0").arg(p.Lignes[i].Reference).arg(p.Lignes[i].Ordre), c.Attendu[i]);
    }

    // The component follows its parent (2 -> 3); the blank line in the
    // middle is neither written nor counted.
    TxLigneVente composant = Ligne(QStringLiteral("C"), 3);
    composant.TypeLigne = QStringLiteral("COMPOSANT");
    // This is the order P has before renumbering. Y takes 2 during the save and P moves to 3, so
    // the link must be translated from old orders to new; left at 2 it would attach C to Y.
    composant.OrdreParent = 2;
    TxPieceVente p = Brouillon({Ligne(QStringLiteral("X"), 1), Ligne(QStringLiteral("Y"), 1), Blanche(),
                                Ligne(QStringLiteral("P"), 2), composant});
    const qint64 id = P::EnregistrerBrouillon(p);
    EXPECT_EQ(Stockees(id), (QStringList{"X:1:0", "Y:2:0", "P:3:0", "C:4:3"}));
    // The blank line stays in the document in memory, but without an id since no row was made for
    // it.
    EXPECT_EQ(p.Lignes[2].Id, 0);
    EXPECT_EQ(p.Lignes[4].OrdreParent, 3);

    // A stored line that became blank goes; so do all of them when none is left.
    p.Lignes[1] = Blanche();
    P::EnregistrerBrouillon(p);
    // The gap left by Y is not closed: P and C keep 3 and 4, so the parent link stays valid.
    EXPECT_EQ(Stockees(id), (QStringList{"X:1:0", "P:3:0", "C:4:3"}));
    p.Lignes.clear();
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}), 0);
}

TEST_F(EcritureLignes, OrigineDuPrixPosteEtTexteMisEnForme)
{
    TxLigneVente a = Ligne(QStringLiteral("A"));
    a.Poste = QStringLiteral("  ");
    a.Rtf = QStringLiteral("   ");
    TxLigneVente b = Ligne(QStringLiteral("B"));
    b.OriginePrix = QStringLiteral(" TARIF ");
    b.Poste = QStringLiteral(" P1 ");
    b.Rtf = QStringLiteral(" {\\rtf1 x} ");
    TxPieceVente p = Brouillon({a, b});
    const qint64 id = P::EnregistrerBrouillon(p);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ORIGINE_PRIX, POSTE, LIBELLE_RTF FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? ORDER BY ORDRE"));
    q->Lier(0, id);
    ASSERT_TRUE(q->Ouvrir());
    // The test gave no price origin for A, and BASE is what gets stored.
    EXPECT_EQ(q->Champ(0).Texte(), u"BASE");
    // A Poste made of spaces is stored as an empty string, not as NULL, whereas a blank formatted
    // text becomes NULL.
    EXPECT_FALSE(q->Champ(1).EstNull());
    EXPECT_EQ(q->Champ(1).Texte(), u"");
    EXPECT_TRUE(q->Champ(2).EstNull());
    ASSERT_TRUE(q->Suivant());
    EXPECT_EQ(q->Champ(0).Texte(), u"TARIF");
    EXPECT_EQ(q->Champ(1).Texte(), u"P1");
    // Formatted text is written exactly as given, outer spaces included, unlike the origin and the
    // Poste, which are trimmed.
    EXPECT_EQ(q->Champ(2).Texte(), u" {\\rtf1 x} ");
}

TEST_F(EcritureLignes, LongueurImposeeDesComptes)
{
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    TxLigneVente a = Ligne(QStringLiteral("A"));
    a.CompteVente = QStringLiteral(" 706 ");
    TxPieceVente p = Brouillon({a, Ligne(QStringLiteral("B"))});
    const qint64 id = P::EnregistrerBrouillon(p);
    // The account is trimmed, then filled with zeros on the right up to 8 characters, and the
    // result is put back into the document as well. The line without an account stays NULL instead
    // of becoming eight zeros.
    EXPECT_EQ(p.Lignes[0].CompteVente, u"70600000");
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_VENTE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? AND ORDRE = 1"), {id}),
              u"70600000");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? AND COMPTE_VENTE IS NULL"),
                     {id}),
              1);

    TxLigneVente c = Ligne(QStringLiteral("C"));
    c.CompteVente = QStringLiteral("7060000012");
    TxPieceVente q = Brouillon({Ligne(QStringLiteral("A")), Ligne(QStringLiteral("B")), c});
    // An account that is too long is refused rather than cut, and the message names the line by
    // its position, counted from 1. The count of 1 below is the earlier document: this one left no
    // header behind.
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(q); }),
              u"Ligne 3, le compte 7060000012 fait 10 caractères : le dossier impose 8 caractères à tous les comptes "
              u"(Administration ▸ Comptabilité).");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 1);
}

TEST_F(EcritureLignes, LigneRetireeParUnAutrePoste)
{
    TxPieceVente p = Brouillon({Ligne(QStringLiteral("A")), Ligne(QStringLiteral("B"))});
    const qint64 id = P::EnregistrerBrouillon(p);
    // The row goes behind the document's back: p still holds its id, so the next save looks for a
    // line that no longer exists.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES WHERE ID_LIGNE = ?"), {p.Lignes[1].Id});
    const int32_t version = p.VersionLigne;
    p.Objet = QStringLiteral("Changé");
    p.Lignes << Ligne(QStringLiteral("C"));
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(p); }),
              u"Une ligne de ce document a été retirée par un autre poste. Rechargez le document avant d'enregistrer.");
    // The refusal undoes the whole save: version unchanged, C not inserted, and C's id in memory
    // still 0, so a retry would not take it for a stored line.
    EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), version);
    EXPECT_EQ(Stockees(id), (QStringList{"A:1:0"}));
    EXPECT_EQ(p.Lignes.last().Id, 0);
}

TEST_F(EcritureLignes, GrandBrouillonRameneAUneLigne)
{
    QVector<TxLigneVente> lignes;
    for (int i = 0; i < 1600; ++i)
        lignes << Ligne(QStringLiteral("L%1").arg(i));
    TxPieceVente p = Brouillon(lignes);
    const qint64 id = P::EnregistrerBrouillon(p);
    ASSERT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}), 1600);
    // Kept with its own order: orders never fall below what the line had.
    p.Lignes = {p.Lignes[800]};
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(Stockees(id), (QStringList{"L800:801:0"}));
}

TEST(NettoyerRepresentants, SeulesLesLignesQuiPortentLeurPropreRepresentantLeGardent)
{
    auto ligne = [](const char* type, int32_t rep) {
        TxLigneVente l;
        l.TypeLigne = QString::fromLatin1(type);
        l.IdRepresentant = rep;
        return l;
    };
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    p.IdRepresentant = 3;
    p.Lignes = {ligne("ARTICLE", 3), ligne("ARTICLE", 4), ligne("REMISE", 5), ligne("TEXTE", 6), ligne("COMPOSANT", 7)};
    // The copy is taken before the cleaning, so both types start from the same representatives.
    TxPieceVente achat = p;
    achat.TypePiece = QStringLiteral("FACFOU");
    P::NettoyerRepresentants(p);
    P::NettoyerRepresentants(achat);
    QVector<int32_t> vente;
    QVector<int32_t> fournisseur;
    for (int i = 0; i < p.Lignes.size(); ++i) {
        vente << p.Lignes[i].IdRepresentant;
        fournisseur << achat.Lignes[i].IdRepresentant;
    }
    // On the sale, 3 is cleared because it repeats the document's own, 4 and 5 differ and stay,
    // and the text and component lines lose theirs whatever the value. The purchase type clears
    // them all.
    EXPECT_EQ(vente, (QVector<int32_t>{0, 4, 5, 0, 0}));
    EXPECT_EQ(fournisseur, (QVector<int32_t>{0, 0, 0, 0, 0}));
}

} // namespace
