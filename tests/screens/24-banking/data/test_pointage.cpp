// Matching a received invoice against the supplier's open reception notes
// and orders, and the validated purchase invoice made from it.
#include "data/documents/ChargementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "einvoice/CII.h"
#include "screens/24-banking/data/FacturesRecuesPointage.h"
#include "tests/screens/24-banking/data/FacturesRecuesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace R = zov::TxFacturesRecues;

namespace {

// The helpers read the tables directly instead of going through the module under test, so a
// refusal that left something behind would still be seen.
class Pointage : public TestFacturesRecues {
protected:
    // The sum over all number series: if it is the same before and after a refusal, no document
    // number was used up.
    static qint64 SommeCompteurs() { return ValeurEntiere(QStringLiteral("SELECT COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES")); }
    static qint64 NbFactures() { return ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'FACFOU'")); }
    // The quantity of a note or order line already carried over to a later document; NULL counts
    // as 0, so an untouched line compares like any other.
    static double Transforme(qint64 idLigne)
    {
        return Connexion().ScalaireReel(
            QStringLiteral("SELECT COALESCE(QUANTITE_TRANSFORMEE, 0) FROM PIECES_ACHAT_LIGNES WHERE ID_LIGNE = ?"), {Id64(idLigne)});
    }
    // Without a breakdown, the one that Papier set stays. The tests go on with the Id of the
    // returned object, so it has to be the one that went through Enregistrer.
    TxFactureRecue Enregistree(const QString& reference, const char* ht, const char* tva, const char* ttc,
                               QVector<TxTvaRecue> ventilation = {})
    {
        TxFactureRecue f = Papier(reference, ht, tva, ttc);
        if (!ventilation.isEmpty())
            f.Tva = ventilation;
        R::Enregistrer(f);
        return f;
    }
    // Every open line taken whole.
    static QVector<TxLignePointage> ToutPris(int32_t fournisseur)
    {
        QVector<TxLignePointage> l = R::LignesAPointer(fournisseur);
        for (TxLignePointage& p : l)
            p.Prise = p.Reste;
        return l;
    }
};

TEST_P(Pointage, LignesOffertes)
{
    // The two states differ only in BLOQUE_TRANSFERT: the note in state VU must be offered, the
    // one in LITIGE must not.
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('LITIGE', 'Litige', TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, BLOQUE_TRANSFERT) VALUES ('VU', 'Vu', FALSE)"));
    // Five lines, of which the updates below leave only the first open. Each line gives article,
    // quantity, price and, where present, the discount in percent.
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 6, "10.00", 10}, {FBougie, 1, "3.00"}, {FHuile, 1, "8.00"},
                                             {FBougie, 2, "3.00"}, {FHuile, 5, "8.00"}});
    // Not counted, closed, a component, fully transferred.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET NON_COMPRIS = TRUE WHERE ID_LIGNE = ?"), {Id64(bon.Lignes[1].Id)});
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET SOLDE = TRUE WHERE ID_LIGNE = ?"), {Id64(bon.Lignes[2].Id)});
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET ORDRE_PARENT = 1 WHERE ID_LIGNE = ?"), {Id64(bon.Lignes[3].Id)});
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET QUANTITE_TRANSFORMEE = QUANTITE WHERE ID_LIGNE = ?"), {Id64(bon.Lignes[4].Id)});
    const TxPieceVente vu = Achat("BRFOU", {{FBougie, 3, "3.00"}}, 0, J(2026, 3, 5));
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET SUIVI = 'VU' WHERE ID_PIECE = ?"), {Id64(vu.Id)});
    // The null entry stands for a fourth case, a draft, which changes ETAT instead of SUIVI. The
    // list's type is spelled out because it cannot be deduced from strings mixed with nullptr.
    for (const char* suivi : std::initializer_list<const char*>{"LITIGE", "ANNULE", "REMPLACE", nullptr}) {
        const TxPieceVente p = Achat("BRFOU", {{FFiltre, 1, "10.00"}});
        Ecrire(suivi ? QStringLiteral("UPDATE PIECES_ACHAT SET SUIVI = ? WHERE ID_PIECE = ?")
                     : QStringLiteral("UPDATE PIECES_ACHAT SET ETAT = 'BROUILLON' WHERE ID_PIECE = ?"),
               suivi ? QVariantList{QString::fromLatin1(suivi), Id64(p.Id)} : QVariantList{Id64(p.Id)});
    }
    const int32_t autre = Fournisseur(QStringLiteral("AUTRE"), QStringLiteral("Autre"), {}, {});
    Achat("BRFOU", {{FFiltre, 1, "10.00"}}, autre);
    // An order, older, of version 3: after the notes.
    const TxPieceVente commande = Achat("CDEFOU", {{FHuile, 12, "8.40", 25}}, 0, J(2026, 2, 1));
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET INDICE = 3 WHERE ID_PIECE = ?"), {Id64(commande.Id)});

    const QVector<TxLignePointage> l = R::LignesAPointer(FFournisseur);
    // Twelve lines were made; left are the first line of bon, the one of vu and the one of the
    // order. Notes come before orders, and the notes by date, which is why the order of February
    // stands last.
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Source, u"BON");
    EXPECT_EQ(l[0].IdPiece, bon.Id);
    EXPECT_EQ(l[0].NumeroPiece, bon.Numero);
    EXPECT_EQ(l[0].DatePiece, J(2026, 3, 2));
    EXPECT_EQ(l[0].IdLigne, bon.Lignes[0].Id);
    EXPECT_EQ(l[0].IdArticle, FFiltre);
    EXPECT_EQ(l[0].Reference, u"FILTRE");
    EXPECT_EQ(l[0].Libelle, u"Article FILTRE");
    EXPECT_DOUBLE_EQ(l[0].Reste, 6);
    EXPECT_EQ(l[0].Prix, M("9.00")); // 10.00 less 10 %
    EXPECT_DOUBLE_EQ(l[0].TauxTva, 20);
    // An offered line starts untaken; the choice is made afterwards, by the user or by
    // ProposerPointage.
    EXPECT_DOUBLE_EQ(l[0].Prise, 0);
    EXPECT_FALSE(l[0].Prise_());
    EXPECT_EQ(l[1].IdPiece, vu.Id);
    EXPECT_EQ(l[2].Source, u"COMMANDE");
    // From version 2 on, the order's number would be ambiguous alone, so the version follows it in
    // two digits.
    EXPECT_EQ(l[2].NumeroPiece, commande.Numero + QStringLiteral(".03"));
    // The price is net of discount: 8.40 less 25 % is 6.30.
    EXPECT_EQ(l[2].Prix, M("6.30"));
    EXPECT_DOUBLE_EQ(l[2].TauxTva, 5.5);
    // Version 1 shows the number alone.
    EXPECT_FALSE(l[0].NumeroPiece.contains(u'.'));
    EXPECT_TRUE(R::LignesAPointer(Fournisseur(QStringLiteral("NEUF"), {}, {}, {})).isEmpty());
}

TEST_P(Pointage, PropositionDepuisLesLignesDuDocument)
{
    const TxPieceVente a = Achat("BRFOU", {{FFiltre, 6, "10.00"}, {FBougie, 6, "3.00"}}, 0, J(2026, 3, 2));
    // Two days after the first note, so its filter line comes after both lines of a: index 0 is
    // a's filter, 1 a's spark plug, 2 b's filter. The checks below count on these positions.
    const TxPieceVente b = Achat("BRFOU", {{FFiltre, 8, "10.00"}}, 0, J(2026, 3, 4));
    TxFactureRecue f = R::Nouvelle(FFournisseur);
    const auto ligne = [](int32_t ordre, const char* ref, const char* designation, double q, double prix, double tva = 20) {
        TxLigneDocument d;
        d.Ordre = ordre;
        d.Reference = QString::fromLatin1(ref);
        d.Designation = QString::fromUtf8(designation);
        d.Quantite = q;
        d.PrixNet = prix;
        d.TauxTva = tva;
        return d;
    };
    f.Lignes = {ligne(1, "fh-100", "Filtre à huile", 10, 9.5),  // the supplier's reference, any case
                ligne(2, " bougie ", "Bougie", 10, 2.87654),  // the article's code
                ligne(3, "ZZ-9", "Raclette", 2, 4.25, 5.5),   // known nowhere
                ligne(4, "FH-100", "Rien", 0, 9.5),          // ignored
                ligne(5, "FH-100", "Retour", -1, 9.5)};      // negative: direct
    QVector<TxLignePointage> l = R::LignesAPointer(FFournisseur);
    ASSERT_EQ(l.size(), 3);
    R::ProposerPointage(f, l);
    ASSERT_EQ(l.size(), 6);
    // 10 against open 6 and 8: 6 then 4, at the document's price.
    EXPECT_EQ(l[0].IdLigne, a.Lignes[0].Id);
    EXPECT_DOUBLE_EQ(l[0].Prise, 6);
    EXPECT_EQ(l[0].Prix, M("9.50"));
    EXPECT_EQ(l[0].LigneDocument, 1);
    EXPECT_EQ(l[2].IdLigne, b.Lignes[0].Id);
    // Line b keeps 4 of its 8 open: the older note is used up before the next one is touched.
    EXPECT_DOUBLE_EQ(l[2].Prise, 4);
    EXPECT_EQ(l[2].Prix, M("9.50"));
    // 10 against 6: 6 and a direct 4 of the article.
    EXPECT_DOUBLE_EQ(l[1].Prise, 6);
    // The document's 2.87654 is kept to four decimals. The total then rounds line by line: 6 x
    // 2.8765 = 17.259 counts as 17.26.
    EXPECT_EQ(l[1].Prix, M("2.8765"));
    EXPECT_EQ(l[3].Source, u"DIRECTE");
    EXPECT_EQ(l[3].IdArticle, FBougie);
    // With a known article, the direct line takes the article's own label and not the document's
    // "Bougie"; only an unknown one takes over the document's wording.
    EXPECT_EQ(l[3].Libelle, u"Article BOUGIE");
    EXPECT_DOUBLE_EQ(l[3].Prise, 4);
    EXPECT_EQ(l[3].LigneDocument, 2);
    // Unknown: a blank direct line with the document's designation, price and rate.
    EXPECT_EQ(l[4].IdArticle, 0);
    EXPECT_EQ(l[4].Reference, u"ZZ-9");
    EXPECT_EQ(l[4].Libelle, u"Raclette");
    EXPECT_DOUBLE_EQ(l[4].Prise, 2);
    EXPECT_EQ(l[4].Prix, M("4.25"));
    EXPECT_DOUBLE_EQ(l[4].TauxTva, 5.5);
    EXPECT_EQ(l[4].LigneDocument, 3);
    // Negative: direct, with that quantity.
    EXPECT_EQ(l[5].IdArticle, FFiltre);
    // The 4 filters still open on note b are not touched by a negative quantity, so a return never
    // reduces or reopens a reception line here.
    EXPECT_DOUBLE_EQ(l[5].Prise, -1);
    EXPECT_EQ(l[5].LigneDocument, 5);
    // 6 x 9.50 + 6 x 2.8765 + 4 x 9.50 + 4 x 2.8765 + 2 x 4.25 - 9.50 (each to the cent)
    EXPECT_EQ(R::TotalPointe(l), M("57.00") + M("17.26") + M("38.00") + M("11.51") + M("8.50") - M("9.50"));
}

TEST_P(Pointage, FactureFournisseurValidee)
{
    // 3 x 33.33 = 99.99, one cent below the document's 100.00; the whole test turns on this cent.
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 3, "33.33"}});
    // The breakdown adds up to the document: 0.55 + 18.00 = 18.55. It has two rates while the note
    // has only one, so the tax computed from the lines cannot match.
    const TxFactureRecue f = Enregistree(QStringLiteral("FA-GAP"), "100.00", "18.55", "118.55",
                                         {{5.5, M("10.00"), M("0.55")}, {20, M("90.00"), M("18.00")}});
    QVector<TxLignePointage> l = ToutPris(FFournisseur);
    // A motive of spaces counts as none. The refusal comes before anything is stored, as the count
    // of invoices shows.
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, QStringLiteral("  ")); }),
              u"Le pointé fait 99,99 HT, le document 100,00 : l'écart de 0,01 s'explique ou s'accepte avec son motif.");
    EXPECT_EQ(NbFactures(), 0);

    // The motive is trimmed before it goes into the gap line's label and the received invoice's
    // record.
    const qint64 id = R::CreerFacture(f.Id, l, QStringLiteral(" Arrondi du fournisseur "));
    const TxPieceVente facture = TxPiecesVente::Charger(id);
    EXPECT_EQ(facture.TypePiece, u"FACFOU");
    EXPECT_EQ(facture.Etat, u"VALIDE");
    EXPECT_FALSE(facture.Numero.isEmpty());
    EXPECT_EQ(facture.IdTiers, FFournisseur);
    EXPECT_EQ(facture.ReferenceFournisseur, u"FA-GAP");
    EXPECT_EQ(facture.DateDocumentFournisseur, Aujourdhui());
    EXPECT_EQ(facture.TotalHtNet, M("100.00"));
    EXPECT_TRUE(facture.TvaForcee); // the lines' 20.00 against the document's 18.55
    EXPECT_EQ(facture.TotalTva, M("18.55"));
    // The accepted gap becomes a line of its own, so that the invoice's lines add up to the
    // document's total: 99.99 + 0.01 = 100.00.
    ASSERT_EQ(facture.Lignes.size(), 2);
    // The link back to the reception line is what lets its transferred quantity rise to 3, which
    // closes the note.
    EXPECT_EQ(facture.Lignes[0].IdLigneOrigine, bon.Lignes[0].Id);
    EXPECT_DOUBLE_EQ(facture.Lignes[0].Quantite, 3);
    const TxLigneVente& ecart = facture.Lignes[1];
    EXPECT_EQ(ecart.Libelle, u"Écart accepté : Arrondi du fournisseur");
    EXPECT_EQ(ecart.PrixUnitaireHt, M("0.01"));
    EXPECT_DOUBLE_EQ(ecart.TauxTva, 20); // the largest base's rate
    EXPECT_EQ(ecart.CodeTva, u"T20");     // the active code of that rate
    EXPECT_EQ(ecart.Ordre, 2);
    EXPECT_DOUBLE_EQ(Transforme(bon.Lignes[0].Id), 3);

    const TxFactureRecue lue = R::Lire(f.Id);
    EXPECT_EQ(lue.IdPiece, id);
    EXPECT_EQ(lue.NumeroPiece, facture.Numero);
    // Document less pointed, so the gap is positive when the supplier charges more than what was
    // taken.
    EXPECT_EQ(lue.Ecart, M("0.01"));
    EXPECT_EQ(lue.MotifEcart, u"Arrondi du fournisseur");
    // With its single line transferred in full, the supplier has nothing left to invoice.
    EXPECT_TRUE(R::AFacturer(FFournisseur).isEmpty());
    // A received invoice makes one purchase invoice at most; giving a motive does not get past
    // this check.
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, QStringLiteral("x")); }),
              QStringLiteral("Cette facture reçue a déjà fait la facture fournisseur %1.").arg(facture.Numero));
    EXPECT_EQ(NbFactures(), 1);
}

TEST_P(Pointage, PrixTvaForceeEtLignesDirectes)
{
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 1, "12.00", 50}});
    // HT 10.00 + 5.50 + 2.00 at 20 % and 5.5 %: 2.00 + 0.30 + 0.40 = 2.70, the document says 2.71.
    const TxFactureRecue f = Enregistree(QStringLiteral("FA-TVA"), "17.50", "2.71", "20.21",
                                         {{20, M("12.00"), M("2.40")}, {5.5, M("5.50"), M("0.31")}});
    QVector<TxLignePointage> l = ToutPris(FFournisseur);
    ASSERT_EQ(l.size(), 1);
    // The offered price was 12.00 less 50 %, that is 6.00; the price set here replaces it.
    l[0].Prix = M("10.00"); // the document's price, no discount
    TxLignePointage texte;
    texte.Source = QStringLiteral("DIRECTE");
    texte.Prise = 1;
    texte.Prix = M("5.50");
    texte.TauxTva = 5.5;
    texte.Unite = QStringLiteral("L");
    l << texte;
    // A direct line needs an article or a label, since otherwise the invoice would carry a line
    // that says nothing about what was bought.
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, {}); }),
              u"Une ligne reçue avec la facture, sans article, porte au moins une désignation.");
    // The list holds its own copy, so the label has to be set there; a change to texte would no
    // longer reach it.
    l.last().Libelle = QStringLiteral("Lave-glace");
    // No quantity is set below, and the total still counts 2.00 for this line: a direct line
    // starts with a quantity of 1.
    TxLignePointage bougie = R::LigneDirecte(FFournisseur, FBougie);
    bougie.Prix = M("2.00");
    bougie.Libelle = QStringLiteral("Bougie d'allumage");
    l << bougie;
    // 10.00 + 5.50 + 2.00 equals the document's amount before tax, so the empty motive is accepted
    // and no gap line is added.
    EXPECT_EQ(R::TotalPointe(l), M("17.50"));

    const TxPieceVente facture = TxPiecesVente::Charger(R::CreerFacture(f.Id, l, {}));
    ASSERT_EQ(facture.Lignes.size(), 3);
    EXPECT_EQ(facture.Lignes[0].PrixUnitaireHt, M("10.00"));
    // The note's 50 % must not follow the line to the invoice, or the price of 10.00, already net,
    // would be halved to 5.00.
    EXPECT_DOUBLE_EQ(facture.Lignes[0].Remise, 0);
    EXPECT_EQ(facture.Lignes[1].Libelle, u"Lave-glace");
    // A direct line brings only a rate; the VAT code is looked up from it, 5.5 giving T55.
    EXPECT_EQ(facture.Lignes[1].CodeTva, u"T55");
    EXPECT_EQ(facture.Lignes[1].Unite, u"L");
    EXPECT_EQ(facture.Lignes[1].IdArticle, 0);
    EXPECT_EQ(facture.Lignes[2].IdArticle, FBougie);
    EXPECT_EQ(facture.Lignes[2].Libelle, u"Bougie d'allumage");
    EXPECT_EQ(facture.Lignes[2].CodeTva, u"T20");
    EXPECT_EQ(facture.TotalHtNet, M("17.50"));
    EXPECT_TRUE(facture.TvaForcee);
    // One cent apart is enough to force the tax: the lines give 2.70, the document's 2.71 wins,
    // and 17.50 + 2.71 makes the total of 20.21.
    EXPECT_EQ(facture.TotalTvaForce, M("2.71"));
    EXPECT_EQ(facture.TotalTva, M("2.71"));
    EXPECT_EQ(facture.TotalTtc, M("20.21"));
    EXPECT_TRUE(R::Lire(f.Id).Ecart.EstNul());
    // Without a gap both columns stay NULL instead of holding 0 and an empty text, so a query can
    // pick the accepted gaps by NULL alone.
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES WHERE ECART IS NULL AND MOTIF_ECART IS NULL")), 1);
    (void)bon;
}

TEST_P(Pointage, RefusAvantToutEcrit)
{
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 6, "10.00"}});
    // 70.00 is just what 7 filters at 10.00 come to. The amounts would agree, so the refusal
    // further down is due to the quantity alone.
    const TxFactureRecue f = Enregistree(QStringLiteral("FA-7"), "70.00", "14.00", "84.00");
    QVector<TxLignePointage> l = R::LignesAPointer(FFournisseur);
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, {}); }), u"Rien n'est pointé : cochez au moins une ligne.");
    l[0].Prise = 7;
    // The message names the note, the article and both quantities, so the user finds the line
    // among several notes.
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, {}); }),
              QStringLiteral("%1, Article FILTRE : 7 pointés pour 6 à facturer.").arg(bon.Numero));
    EXPECT_EQ(NbFactures(), 0);
    EXPECT_DOUBLE_EQ(Transforme(bon.Lignes[0].Id), 0);
}

// The other workstation is making the purchase invoice of the same received
// invoice and holds its row: this one gives up, its invoice and number with it.
TEST_P(Pointage, FactureFaiteSurUnAutrePoste)
{
    const TxPieceVente bon = Achat("BRFOU", {{FFiltre, 6, "10.00"}});
    const TxFactureRecue f = Enregistree(QStringLiteral("FA-60"), "60.00", "12.00", "72.00");
    const QVector<TxLignePointage> l = ToutPris(FFournisseur);
    // Taken before the attempt: the failed creation must give back the number it drew, or the
    // series would show a hole.
    const qint64 compteurs = SommeCompteurs();
    auto autre = AutrePoste();
    QString refus;
    // The other connection's transaction stays open while CreerFacture runs inside it, on the same
    // thread. It can only commit after that call has returned, so the call must not wait for the
    // row without limit.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE FACTURES_RECUES SET NOTE = 'En cours' WHERE ID_FACTURE_RECUE = ?"), {Id64(f.Id)});
        refus = Refus([&] { R::CreerFacture(f.Id, l, {}); });
    });
    EXPECT_EQ(refus, u"Cette facture reçue vient de faire sa facture fournisseur sur un autre poste.");
    EXPECT_EQ(NbFactures(), 0);
    EXPECT_EQ(SommeCompteurs(), compteurs);
    EXPECT_DOUBLE_EQ(Transforme(bon.Lignes[0].Id), 0);
    EXPECT_FALSE(R::Lire(f.Id).Facturee());

    // Invoiced there meanwhile: refused before anything is built.
    const qint64 id = R::CreerFacture(f.Id, l, {});
    const QString numero = R::Lire(f.Id).NumeroPiece;
    // Undoes the link from this side, then lets the other station set it again and commit. This
    // time the link is visible from the start, hence the other message, which can name the
    // invoice.
    Ecrire(QStringLiteral("UPDATE FACTURES_RECUES SET ID_PIECE = NULL WHERE ID_FACTURE_RECUE = ?"), {Id64(f.Id)});
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE FACTURES_RECUES SET ID_PIECE = ? WHERE ID_FACTURE_RECUE = ?"), {Id64(id), Id64(f.Id)});
    });
    EXPECT_EQ(Refus([&] { R::CreerFacture(f.Id, l, {}); }),
              QStringLiteral("Cette facture reçue a déjà fait la facture fournisseur %1.").arg(numero));
    EXPECT_EQ(NbFactures(), 1);
    autre->Fermer();
}

// A received e-invoice keeps its terms: due date, terms' text and means,
// the means mapped to the dossier's payment terms by its code.
TEST_P(Pointage, LaFactureFournisseurGardeLesConditionsDuDocument)
{
    // Fixes the current time. Thirty days from here would end on 19/01/2027, so a due date of
    // 14/01/2027 can only come from the document.
    TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 12, 20, 10));
    // Creates payment terms with one or more instalments of equal share: with 30 days and two
    // lines, 50 % after 30 days and 50 % after 60.
    const auto mode = [](const char* code, const char* libelle, int jours, const char* norme, int lignes = 1) {
        Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, ACTIF, MOYEN_NORME) "
                              "VALUES (?, ?, ?, FALSE, TRUE, ?)"),
               {QString::fromUtf8(code), QString::fromUtf8(libelle), jours, QString::fromLatin1(norme)});
        for (int i = 1; i <= lignes; ++i)
            Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS) "
                                  "VALUES (?, ?, ?, ?, FALSE)"),
                   {QString::fromUtf8(code), i, 100.0 / lignes, jours * i});
    };
    mode("CB", "Carte bancaire", 0, "48");
    mode("PRLV30", "Prélèvement à 30 jours", 30, "59");
    // Named as the document's terms, but of two due dates.
    mode("AVIR2", "Virement à 30 jours", 30, "58", 2);
    // Differs from every mode that a code leads to, so that falling back on the supplier's own
    // terms can be recognised in the result.
    Ecrire(QStringLiteral("UPDATE TIERS_FOURNISSEUR SET MODE_REGLEMENT = '60J' WHERE ID_TIERS = ?"), {FFournisseur});

    struct Cas {
        const char* Moyen;
        const char* Conditions;
        const char* Mode; // of the purchase invoice and its due date
        // Expected text of the purchase invoice's note: the terms as the supplier worded them,
        // plus a second line when no payment terms match the means.
        const char* Note;
    };
    // Different codes may lead to the same terms: 30, 42 and 58 give 30J, 49 and 59 give PRLV30. A
    // code that nothing matches leaves the mode empty instead of using the supplier's 60J; only a
    // document without any code falls back on that.
    const Cas cas[] = {
        {"30", "Virement à 30 jours", "30J", "Conditions de paiement du fournisseur : Virement à 30 jours"},
        {"42", "Paiement sur compte à 30 jours", "30J",
         "Conditions de paiement du fournisseur : Paiement sur compte à 30 jours"},
        {"48", "Carte bancaire", "CB", "Conditions de paiement du fournisseur : Carte bancaire"},
        {"49", "Prélèvement à 30 jours", "PRLV30", "Conditions de paiement du fournisseur : Prélèvement à 30 jours"},
        {"58", "Virement à 30 jours", "30J", "Conditions de paiement du fournisseur : Virement à 30 jours"},
        {"59", "", "PRLV30", ""},
        {"", "", "60J", ""}, // no means: the supplier's terms, the document's due date
        {"10", "Espèces", "",
         "Conditions de paiement du fournisseur : Espèces\r\nMoyen de paiement du fournisseur : Espèces (code 10), qu'aucun "
         "mode de règlement du dossier ne porte."},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Moyen);
        // The counter gives each case its own invoice number, FE-T1 to FE-T8, as all of them are
        // stored in the same database. Two at 50 with 20 % VAT come to the 120.00 checked below.
        TxFacture m = Modele(QStringLiteral("FE-T%1").arg(++n), {LigneFe(QStringLiteral("FH-100"), QStringLiteral("Filtre"), 2, 50)});
        m.DateEmission = J(2026, 12, 15);
        m.DateEcheance = J(2027, 1, 14);
        m.MoyenPaiement = QString::fromLatin1(c.Moyen);
        m.ConditionsPaiement = QString::fromUtf8(c.Conditions);
        // Goes through the XML and back, so the terms must survive writing, reading and, with
        // Lire, the database.
        TxFactureRecue f = R::DepuisFichier(EcrireCII(m), QStringLiteral("fe.xml"));
        R::Enregistrer(f);
        const TxFactureRecue lue = R::Lire(f.Id);
        EXPECT_EQ(lue.DateEcheance, J(2027, 1, 14));
        EXPECT_EQ(lue.MoyenPaiement, QString::fromLatin1(c.Moyen));
        EXPECT_EQ(lue.ConditionsPaiement, QString::fromUtf8(c.Conditions));

        // Starts with no open lines, so the document's line becomes a direct one and the total
        // matches without a motive.
        QVector<TxLignePointage> l;
        R::ProposerPointage(lue, l);
        const qint64 id = R::CreerFacture(f.Id, l, {});
        const TxPieceVente facture = TxPiecesVente::Charger(id);
        EXPECT_EQ(facture.ModeReglement, QString::fromUtf8(c.Mode));
        // Holds in every case, including CB with 0 days and the fallback 60J: the document's due
        // date takes precedence over the one the mode would give.
        EXPECT_EQ(facture.DateEcheance, J(2027, 1, 14));
        EXPECT_EQ(facture.Note, QString::fromUtf8(c.Note));
        auto e = Connexion().Requete(
            QStringLiteral("SELECT DATE_ECHEANCE, MONTANT FROM PIECES_ACHAT_ECHEANCES WHERE ID_PIECE = ? ORDER BY NUMERO"));
        e->Lier(0, Id64(id));
        ASSERT_TRUE(e->Ouvrir());
        EXPECT_EQ(e->Champ(0).Date().SansHeure(), J(2027, 1, 14));
        EXPECT_EQ(e->Champ(1).Devise(), M("120.00"));
        // A single instalment for the full amount, whatever mode was chosen.
        EXPECT_FALSE(e->Suivant());
    }
    // The acceptance case: due 14/01/2027, by transfer.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(MOYEN_NORME) FROM MODES_REGLEMENT WHERE CODE = '30J'"), {}, {}),
              u"58");
}

// GoogleTest runs a TEST_P only through an instantiation; this one supplies the modes for all the
// tests of the fixture.
ZOV_INSTANCIER_MODES(Pointage);

} // namespace
