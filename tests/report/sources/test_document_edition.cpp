/*
 * Exercises the report data source that turns sales documents held in memory into named roots,
 * whose fields a template reads, and into tables of lines, VAT rates, workshops and legal
 * mentions. Helpers build a piece, compute its totals and hand it to DeclarerPiece; the tests then
 * read texts, numbers and joined columns back by name. Totals are computed before a declaration,
 * so a test that changes a price or the deposit rate computes them again and declares again. The
 * database supplies the payments, due dates, bank mandates, extra zones and workshops that the
 * in-memory piece refers to by id or code. Two global hooks add client identifiers and vehicle
 * texts, and have to be cleared before the locals they capture disappear.
 */
#include "core/Zones.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"
#include "report/language/Analyse.h"
#include "report/language/Execution.h"
#include "report/language/Fonctions.h"
#include "report/sources/DocumentEdition.h"
#include "report/sources/RacineDocument.h"
#include "report/sources/SourceEditions.h"
#include "report/sources/TablesDocument.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;
using zov::test::M;
using zov::test::RefusSource;

namespace {

// Builds a line whose reference and label derive from its order, so a check can tell lines apart:
// order 3 gives REF3. Titles and texts keep their default price and VAT fields, because those are
// filled in only for articles and components.
TxLigneVente Ligne(int ordre, const char* type = "ARTICLE", const char* prix = "10", double tva = 20)
{
    TxLigneVente l;
    l.Ordre = ordre;
    l.TypeLigne = QString::fromLatin1(type);
    l.Reference = QStringLiteral("REF%1").arg(ordre);
    l.Libelle = QStringLiteral("Ligne %1").arg(ordre);
    if (l.EstArticle() || l.EstComposant()) {
        l.PrixUnitaireHt = M(prix);
        l.TauxTva = tva;
        // A zero rate gets the code EXO and other rates get T followed by the number, so 20 gives
        // T20 and 5.5 gives T5.5. A test that needs another zero-rate code must overwrite CodeTva
        // afterwards.
        l.CodeTva = tva == 0 ? QStringLiteral("EXO") : QStringLiteral("T%1").arg(tva);
    }
    return l;
}

// Builds an existing, numbered piece dated 12/03/2025. By default it has one article line at 10
// with 20 % VAT, so 12 with tax.
TxPieceVente Piece(const char* type, QVector<TxLigneVente> lignes = {Ligne(1)})
{
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QString::fromLatin1(type);
    p.Numero = QStringLiteral("N-0001");
    p.Existant = true;
    p.DatePiece = DateHeure::Depuis(2025, 3, 12);
    p.Lignes = std::move(lignes);
    // The totals come from the lines, so this has to follow the move. Changing a line or
    // AcompteTaux on the returned piece does not refresh them.
    p.CalculerTotaux();
    return p;
}

// Gives each test a new source and a fixed clock on top of the base fixture, which is set up first
// and torn down last.
class DocumentEdition : public zov::test::SourceDeTest {
protected:
    void SetUp() override
    {
        SourceDeTest::SetUp();
        DefinirHorloge([] { return DateHeure::Depuis(2025, 3, 20, 10, 0); });
        FSource = TxSourceEditions::Creer();
    }
    void TearDown() override
    {
        // The hook is a global and may hold a lambda that refers to a local of the finished test,
        // so it must not survive into the next one.
        xIdentifiantsClientEdition = nullptr;
        DefinirHorloge(nullptr);
        FSource.reset();
        SourceDeTest::TearDown();
    }
    // Reads one field of a declared root. A missing root is reported as a failure but returns an
    // empty value, so the test goes on to its other checks instead of dereferencing null.
    TxValeur Champ(const char* racine, const char* champ)
    {
        const PxListe r = FSource->Racine(U(racine));
        EXPECT_TRUE(r) << racine;
        return r ? r->Valeur(U(champ)) : TxValeur();
    }
    QString Texte(const char* racine, const char* champ) { return Champ(racine, champ).EnTexte(); }
    double Nombre(const char* racine, const char* champ) { return Champ(racine, champ).Nombre; }
    // One column of a declared table, joined by ",".
    QString Colonne(const char* table, const char* champ) { return Colonne(FSource->OuvrirTable(U(table), {}), champ); }
    using OutilsSource::Colonne;
    PxSourceEditions FSource;
};

TEST_F(DocumentEdition, LesRacinesSuiventLesDeclarationsSansRienEffacer)
{
    // Declaring an unknown id is refused with a message, and the next check shows that the refusal
    // leaves the list of roots as it was.
    EXPECT_EQ(RefusSource([&] { FSource->DeclarerDocument(999); }), U("Ce document n'existe plus."));
    EXPECT_EQ(FSource->Racines(), QStringList{U("DefSte")});

    // One declaration adds two roots, the document and its deposit companion. With DefSte already
    // there, two types give 1 + 2 + 2 = 5 names.
    FSource->DeclarerPiece(Piece("FACCLI"));
    FSource->DeclarerPiece(Piece("AVOCLI"));
    EXPECT_EQ(FSource->Racines(), (QStringList{U("DefSte"), U("Facture"), U("FactureAcompte"), U("Avoir"),
                                               U("AvoirAcompte")}));
    // A second piece of the same type replaces the content but keeps the position: Facture stays
    // at index 1 and now answers N-0002. The lowercase name in the last check shows that root
    // lookup ignores case.
    TxPieceVente seconde = Piece("FACCLI");
    seconde.Numero = U("N-0002");
    FSource->DeclarerPiece(seconde);
    EXPECT_EQ(FSource->Racines().indexOf(U("Facture")), 1);
    EXPECT_EQ(Texte("facture", "Numero"), U("N-0002"));

    // CESINT is published under the root Devis, so the list grows from 5 to 7 and the new name
    // lands at index 5.
    FSource->DeclarerPiece(Piece("CESINT"));
    EXPECT_EQ(FSource->Racines().size(), 7);
    EXPECT_EQ(FSource->Racines()[5], U("Devis"));
    // The root of an ACOCLI piece is FactureAcompte, the very name of the companion root of a
    // FACCLI piece. Its own companion therefore gets the doubled suffix.
    FSource->DeclarerPiece(Piece("ACOCLI"));
    EXPECT_TRUE(FSource->Racines().contains(U("FactureAcompteAcompte")));
    EXPECT_EQ(FSource->NomEnClair(U("Facture"), {}), U("Facture (le document)"));

    // The lines open in insertion order whatever the index, and the
    // database tables stay reachable.
    FSource->DeclarerPiece(Piece("FACCLI", {Ligne(2), Ligne(1), Ligne(3)}));
    // The name is accepted with quotes and in another case, and the index ZZ has no effect on the
    // order. Lines given as 2, 1, 3 come out as 1, 2, 3.
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("\"facturelignes\""), U("ZZ")), "Ordre"), U("1,2,3"));
    EXPECT_EQ(Colonne(FSource->OuvrirTable(U("FactureLignes"), {}), "Reference"), U("REF1,REF2,REF3"));
    EXPECT_EQ(FSource->OuvrirTable(U("PAYS"), {})->Table(), U("PAYS"));
    // Declaring FACCLI again did not move its tables to the end, so the last table is still the
    // one brought by the ACOCLI piece.
    EXPECT_EQ(FSource->Tables().last(), U("FactureAcompteAcompteTVA"));
    EXPECT_TRUE(FSource->Tables().contains(U("FactureLignes")));

    const QVector<TxChampDecrit> racine = FSource->Champs(U("Facture"));
    // The exact count pins the list of fields offered to templates: adding or removing one means
    // updating this number. The assertion is fatal because the checks below index into the list.
    ASSERT_EQ(racine.size(), 132);
    EXPECT_EQ(racine[0].Reference, U("Numero"));
    EXPECT_EQ(racine.last().Reference, U("AccordTexte"));
    EXPECT_EQ(racine[0].NomEnClair, U("Numéro affiché (avec l'indice)"));
    const QVector<TxChampDecrit> lignes = FSource->Champs(U("factureLIGNES"));
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(lignes[15].Reference, U("NonCompris"));
    EXPECT_EQ(lignes[15].Sorte, scBooleen);
}

TEST_F(DocumentEdition, UnModeleLitLaRacineEtParcourtLesLignes)
{
    // Order 3 is left out on purpose: the source fills the gap with a VIDE row, which the script
    // meets between the two articles.
    TxPieceVente p = Piece("FACCLI", {Ligne(1, "TITRE"), Ligne(2), Ligne(4, "ARTICLE", "5", 5.5)});
    FSource->DeclarerPiece(p);
    TxModele modele;
    modele.Script = U("L = Liste \"FactureLignes\"\nt = \"\"\nPour Chaque L\n  t = t & L.Type & \";\"\nBoucler\n"
                      "n = Facture.NetAPayer\ntaux = Facture.Tva2Taux");
    modele.ScriptAnalyse = AnalyserScript(modele.Script);
    TxExecution x(&modele, FSource, nullptr);
    x.Executer();
    EXPECT_EQ(x.Variable(U("t")).EnTexte(), U("TITRE;ARTICLE;VIDE;ARTICLE;"));
    EXPECT_DOUBLE_EQ(x.Variable(U("n")).Nombre, p.NetAPayer.VersDouble());
    // The second rate reaches the script already formatted, with two decimals and a decimal comma:
    // 5.5 reads as 5,50 %.
    EXPECT_EQ(x.Variable(U("taux")).EnTexte(), U("5,50 %"));
}

TEST_F(DocumentEdition, UnePrimitiveAvecMoinsDeSortesQueDeChamps)
{
    // Two fields are declared with a single kind. The second falls back to scInconnue instead of
    // reading past the end of the list, and without a label its plain name is its own reference.
    // Tables follow the same rule for missing kinds.
    FSource->DeclarerRacineDocument(U("Essai"), {U("A"), U("B")}, {TxValeur::DeTexte(U("x")), TxValeur::DeNombre(2)},
                                    {scTexte});
    const QVector<TxChampDecrit> c = FSource->Champs(U("essai"));
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].Sorte, scTexte);
    EXPECT_EQ(c[1].Sorte, scInconnue);
    EXPECT_EQ(c[1].NomEnClair, U("B"));
    FSource->DeclarerTableDocument(U("TableEssai"), {U("X"), U("Y")}, {scNombre});
    EXPECT_EQ(FSource->Champs(U("TableEssai"))[1].Sorte, scInconnue);
}

TEST_F(DocumentEdition, NumerosTitresEtTextesDePaiement)
{
    TxPieceVente a = Piece("ACOCLI");
    // Without a number, a deposit piece is presented as a request: title, number and net label all
    // change, and the number field carries a sentence instead of staying empty.
    a.Numero.clear();
    FSource->DeclarerPiece(a);
    EXPECT_EQ(Texte("FactureAcompte", "Numero"), U("attribué après paiement"));
    EXPECT_EQ(Texte("FactureAcompte", "Titre"), U("Demande d'acompte"));
    EXPECT_EQ(Texte("FactureAcompte", "MentionNumero"), U("N° attribué après paiement"));
    EXPECT_EQ(Texte("FactureAcompte", "LibelleNet"), U("Acompte demandé"));

    TxPieceVente devis = Piece("DEVCLI");
    // An index above zero is appended on two digits, N-0001.03, while NumeroSeul stays bare. The
    // replaced index is the one just before, 3 - 1 = 2.
    devis.Indice = 3;
    FSource->DeclarerPiece(devis);
    EXPECT_TRUE(Texte("Devis", "Numero").endsWith(U(".03")));
    EXPECT_EQ(Texte("Devis", "NumeroSeul"), U("N-0001"));
    EXPECT_EQ(Texte("Devis", "AnnuleEtRemplace"), U("Annule et remplace l'indice 2"));
    EXPECT_EQ(Texte("Devis", "Titre"), U("Devis n° N-0001.03"));

    // A numbered deposit invoice with two payments: the last one speaks.
    InstallerAppuisPaiements();
    using namespace zov::test;
    const int32_t client = Tiers(U("CLI1"));
    const qint64 id = zov::test::Piece({.Type = U("ACOCLI"), .Numero = U("AC-0001"), .IdTiers = client});
    // The single due amount of 100 is covered exactly by the payments of 40 and 60 below.
    const qint64 echeance = EcheanceUnique(id, U("ACOCLI"), client, "100");
    const qint64 r1 = ReglementEcrit({.Montant = "40", .Date = J(2025, 2, 1), .IdTiers = client});
    const qint64 r2 = ReglementEcrit({.Montant = "60", .Date = J(2025, 2, 3), .IdTiers = client, .Reference = U("CHQ 42")});
    // Uses whichever payment mode comes first by code, so the test does not depend on a particular
    // one being present. The expected label is looked up further down with the same ordering, and
    // the two must stay in step.
    Ecrire(U("UPDATE REGLEMENTS_CLIENTS SET MODE_REGLEMENT = (SELECT FIRST 1 CODE FROM MODES_REGLEMENT ORDER BY CODE)"));
    // A payment reaches a document through its allocation to a due date, so each one is linked to
    // the due date created above for its own full amount.
    for (const auto& [r, m] : {std::pair{r1, "40"}, std::pair{r2, "60"}})
        Ecrire(U("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?)"),
               {Id64(r), Id64(echeance), QVariant::fromValue(M(m))});
    const QString mode = TxReferences::LibelleDe(
        TxReferences::ModesReglement(), Connexion().ScalaireChaine(U("SELECT FIRST 1 CODE FROM MODES_REGLEMENT ORDER BY CODE"), {}, {}));
    TxPieceVente payee = Piece("ACOCLI");
    // The id ties the in-memory piece to the stored one and so to its payments. The expected date
    // and reference are those of the second payment, 03/02/2025 and CHQ 42.
    payee.Id = id;
    FSource->DeclarerPiece(payee);
    EXPECT_EQ(Texte("FactureAcompte", "PaiementRecu"), U("Acompte reçu le 03/02/2025"));
    EXPECT_EQ(Texte("FactureAcompte", "PaiementDetail"), Rogner(mode) + U(" (réf. CHQ 42)"));
    EXPECT_EQ(Texte("FactureAcompte", "LibelleNet"), U("Acompte reçu"));
    // Only the type changes, the id and so the payments stay the same: the supplier side says
    // versé where the client side says reçu.
    payee.TypePiece = U("ACOFOU");
    FSource->DeclarerPiece(payee);
    EXPECT_EQ(Texte("FactureAcompteFournisseur", "PaiementRecu"), U("Acompte versé le 03/02/2025"));
    EXPECT_EQ(Texte("FactureAcompteFournisseur", "LibelleNet"), U("Acompte versé"));

    // Without payment: the due date.
    TxPieceVente sans = Piece("ACOCLI");
    // This piece has no stored id, so no payment answers for it, and the same two fields carry the
    // due date and its caption instead.
    sans.DateEcheance = DateHeure::Depuis(2025, 4, 30);
    FSource->DeclarerPiece(sans);
    EXPECT_EQ(Texte("FactureAcompte", "LibelleNet"), U("Net à payer"));
    EXPECT_EQ(Texte("FactureAcompte", "PaiementRecu"), U("Date d'échéance"));
    EXPECT_EQ(Texte("FactureAcompte", "PaiementDetail"), U("30/04/2025"));
}

TEST_F(DocumentEdition, LesGroupesDeTva)
{
    FSource->DeclarerPiece(Piece("FACCLI", {Ligne(1, "ARTICLE", "10", 20), Ligne(2, "ARTICLE", "10", 10),
                                            Ligne(3, "ARTICLE", "10", 5.5), Ligne(4, "ARTICLE", "10", 2.1)}));
    EXPECT_EQ(Nombre("Facture", "NbTauxTVA"), 4);
    EXPECT_EQ(Texte("Facture", "Tva1Taux"), U("20,00 %"));
    EXPECT_EQ(Texte("Facture", "Tva3Taux"), U("5,50 %"));
    // The first group holds one line of 10 at 20 %, so 10 + 2 = 12 with tax.
    EXPECT_DOUBLE_EQ(Nombre("Facture", "Tva1TTC"), 12);
    // The column joiner and the decimal separator are both commas, so this reads as four values:
    // 20, 10, 5.5 and 2.1.
    EXPECT_EQ(Colonne("FactureTVA", "Taux"), U("20,10,5,5,2,1"));

    // With a single rate the fields of the second still exist but are empty. Their declared kind
    // stays numeric, so a template can tell the type of a field that has no value.
    FSource->DeclarerPiece(Piece("FACCLI"));
    EXPECT_EQ(Texte("Facture", "Tva2Taux"), QString());
    EXPECT_TRUE(Champ("Facture", "Tva2Base").EstVide());
    EXPECT_EQ(FSource->Racine(U("Facture"))->EnListeSortes()->SorteChamp(U("Tva2Base")), scNombre);
    EXPECT_EQ(FSource->Racine(U("Facture"))->EnListeSortes()->SorteChamp(U("Date")), scDate);
    EXPECT_EQ(Champ("Facture", "Date").Sorte, svDate);
    EXPECT_TRUE(Champ("Facture", "Validite").EstVide());
}

TEST_F(DocumentEdition, IdentifiantsDuClientEtAdresseDeLivraison)
{
    TxPieceVente p = Piece("FACCLI");
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("Facture", "ClientSiren"), QString());

    int appels = 0;
    // The counter records how often the hook is consulted: once for the client invoice, and not at
    // all for the supplier invoice declared after it, which keeps these fields empty.
    xIdentifiantsClientEdition = [&](const TxPieceVente&) {
        ++appels;
        return TxIdentifiantsClientFe{U("123456789"), U("12345678900012"), U("123456789"), U("0225")};
    };
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("Facture", "ClientSiren"), U("123456789"));
    EXPECT_EQ(Texte("Facture", "ClientSiret"), U("12345678900012"));
    EXPECT_EQ(Texte("Facture", "ClientAdresseFESchema"), U("0225"));
    FSource->DeclarerPiece(Piece("FACFOU"));
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(Texte("FactureFournisseur", "ClientSiren"), QString());
    // A hook that throws must not block the edition: the declaration goes through and the
    // identifiers are left empty.
    xIdentifiantsClientEdition = [](const TxPieceVente&) -> TxIdentifiantsClientFe { throw std::runtime_error("x"); };
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("Facture", "ClientAdresseFE"), QString());

    // A delivery address counts as distinct when its name or town differs from the billing one.
    // Case is ignored (paris equals PARIS), a different country alone is not enough, and a blank
    // name means no separate address even with another town.
    const struct {
        const char* Nom;
        const char* Ville;
        const char* Pays;
        bool Distincte;
    } cas[] = {{"DUPONT", "paris", "FR", false}, {"DUPONT", "PARIS", "BE", false}, {"  ", "LYON", "FR", false},
               {"DUPONT", "LYON", "FR", true}, {"Durand", "PARIS", "FR", true}};
    for (const auto& c : cas) {
        TxPieceVente d = p;
        d.Facturation.Nom = U("DUPONT");
        d.Facturation.Ville = U("PARIS");
        d.Facturation.Pays = U("FR");
        d.Livraison.Nom = U(c.Nom);
        d.Livraison.Ville = U(c.Ville);
        d.Livraison.Pays = U(c.Pays);
        EXPECT_EQ(LivraisonDistincte(d), c.Distincte) << c.Nom << " " << c.Ville;
    }
}

// Adds what a direct debit notice draws on: a payment mode, the client's account with its mandate,
// a bank with its creditor identifier, and a stored invoice of 300. The due dates are left to each
// test.
class DocumentEditionSepa : public DocumentEdition {
protected:
    void SetUp() override
    {
        DocumentEdition::SetUp();
        using namespace zov::test;
        FClient = Tiers(U("CLISEPA"));
        Ecrire(U("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, MOYEN_NORME) VALUES ('PRLV', 'Prélèvement', '59')"));
        Ecrire(U("INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, MANDAT_SEPA) VALUES (?, 'FR76 3000 6000 0112 3456 7890 189', "
                 "'RUM-001')"),
               {FClient});
        Ecrire(U("INSERT INTO BANQUES (CODE, LIBELLE, ICS) VALUES ('BQ', 'Banque', 'FR12ZZZ123456')"));
        FId = zov::test::Piece({.Type = U("FACCLI"), .Numero = U("FA-0100"), .Mode = U("PRLV"), .Net = "300",
                                .IdTiers = FClient});
    }
    // Writes n due dates of 100 on the 15th of successive months, starting in February: i = 1
    // gives 15/02/2025. The month is 1 + i, so n has to stay at 11 or below for the date to exist.
    void Echeances(int n)
    {
        for (int i = 1; i <= n; ++i)
            zov::test::Ecrire(U("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                                "VALUES (?, ?, ?, ?, 100)"),
                              {zov::test::Id64(FId), i, FClient, QDate(2025, 1 + i, 15)});
    }
    // Builds the in-memory counterpart of the stored invoice. It shares the id, client and payment
    // mode, so changing the type shows how another kind of document treats the same rows.
    TxPieceVente Facture(const char* type = "FACCLI")
    {
        TxPieceVente p = Piece(type);
        p.Id = FId;
        p.IdTiers = FClient;
        p.ModeReglement = U("PRLV");
        p.DateEcheance = DateHeure::Depuis(2025, 2, 15);
        return p;
    }
    int32_t FClient = 0;
    qint64 FId = 0;
};

TEST_F(DocumentEditionSepa, LaPreNotificationDuPrelevement)
{
    // Several due dates give the plural wording with every date and amount listed. The account is
    // masked to its first and last four characters: an IBAN ending in 7890 189 shows as 0189.
    Echeances(3);
    FSource->DeclarerPiece(Facture());
    EXPECT_EQ(Texte("Facture", "Prelevement"),
              U("Prélèvements SEPA : 15/02/2025 (100,00 €), 15/03/2025 (100,00 €), 15/04/2025 (100,00 €), sur le compte "
                "FR76 … 0189 ; mandat (RUM) RUM-001 ; créancier (ICS) FR12ZZZ123456."));
    // A credit note collects nothing, so the notice stays empty although the stored due dates are
    // still there.
    FSource->DeclarerPiece(Facture("AVOCLI"));
    EXPECT_EQ(Texte("Avoir", "Prelevement"), QString());
    zov::test::Ecrire(U("DELETE FROM PIECES_VENTE_ECHEANCES WHERE NUMERO > 1"));
    // A new source is created after the data changes, so the result does not depend on anything
    // the earlier one had read. With one due date left the sentence turns singular.
    FSource = TxSourceEditions::Creer();
    FSource->DeclarerPiece(Facture());
    EXPECT_EQ(Texte("Facture", "Prelevement"),
              U("Prélèvement SEPA le 15/02/2025 (100,00 €), sur le compte FR76 … 0189 ; mandat (RUM) RUM-001 ; "
                "créancier (ICS) FR12ZZZ123456."));
    // A mandate made of blanks counts as missing, and without a mandate the whole notice is
    // dropped rather than printed in part.
    zov::test::Ecrire(U("UPDATE TIERS_BANQUE SET MANDAT_SEPA = ' '"));
    FSource = TxSourceEditions::Creer();
    FSource->DeclarerPiece(Facture());
    EXPECT_EQ(Texte("Facture", "Prelevement"), QString());
}

TEST_F(DocumentEditionSepa, UneLectureEnEchecLaisseLesDeclarationsPrecedentes)
{
    FSource->DeclarerPiece(Piece("DEVCLI"));
    // Removing a column that the bank details are read from makes the declaration of the direct
    // debit invoice fail, while a plain quote can still be declared.
    zov::test::Ecrire(U("ALTER TABLE TIERS_BANQUE DROP MANDAT_SEPA"));
    FSource = TxSourceEditions::Creer();
    FSource->DeclarerPiece(Piece("DEVCLI"));
    // The inner handler turns a database error into ExReport, the form in which a refusal is
    // collected here. The check only asks that something was refused, since the wording belongs to
    // the database.
    EXPECT_NE(RefusSource([&] {
                  try {
                      FSource->DeclarerPiece(Facture());
                  } catch (const std::exception& e) {
                      throw ExReport(QString::fromUtf8(e.what()));
                  }
              }),
              U("<rien>"));
    // The failed declaration leaves neither a root nor a companion of its own, and the quote
    // declared before it can still be opened with its one line.
    EXPECT_EQ(FSource->Racines(), (QStringList{U("DefSte"), U("Devis"), U("DevisAcompte")}));
    EXPECT_EQ(FSource->OuvrirTable(U("DevisLignes"), {})->Nombre(), 1);
}

TEST_F(DocumentEdition, OrdreDeReparation)
{
    TxPieceVente p = Piece("ORCLI");
    // An entry date at midnight counts as having no time, so only the day is printed; with 08:30
    // further down, the time is added.
    p.Reparation.EntreeLe = DateHeure::Depuis(2025, 3, 12);
    p.DateLivraison = DateHeure::Depuis(2025, 3, 14);
    // The value -1 yields the delivery date alone, with no time after it.
    p.Reparation.HeureRestitution = DateHeure(-1);
    p.Reparation.Accord = true;
    p.Reparation.AccordMode = U("TELEPHONE");
    p.Reparation.AccordLe = DateHeure::Depuis(2025, 3, 12, 9, 15);
    p.Reparation.EtatAtelier = U("EN_COURS");
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("OrdreReparation", "EntreeTexte"), U("12/03/2025"));
    EXPECT_EQ(Texte("OrdreReparation", "RestitutionTexte"), U("14/03/2025"));
    EXPECT_EQ(Texte("OrdreReparation", "AccordTexte"), U("Accord du client : par téléphone, le 12/03/2025 à 09:15"));
    EXPECT_EQ(Texte("OrdreReparation", "EtatAtelier"), U("En cours"));
    // Yes/no fields follow the convention -1 for true and 0 for false, so a template must not
    // compare them with 1.
    EXPECT_EQ(Nombre("OrdreReparation", "AccordDonne"), -1);
    p.Reparation.EntreeLe = DateHeure::Depuis(2025, 3, 12, 8, 30);
    // Day zero of the date scale carries just a time of day. The printed text joins it to
    // DateLivraison: 14/03/2025 and 17:00.
    p.Reparation.HeureRestitution = DateHeure::Depuis(1899, 12, 30, 17, 0) ;
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("OrdreReparation", "EntreeTexte"), U("12/03/2025 à 08:30"));
    EXPECT_EQ(Texte("OrdreReparation", "RestitutionTexte"), U("14/03/2025 à 17:00"));
    // The repair data is still in the piece, but for an ordinary order the repair fields come out
    // empty and the agreement reads as not given.
    p.TypePiece = U("CDECLI");
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Texte("Commande", "EntreeTexte"), QString());
    EXPECT_EQ(Nombre("Commande", "AccordDonne"), 0);
}

TEST_F(DocumentEdition, LignesBlanchesNonImprimablesEtCompose)
{
    // Orders 3 and 4 are missing, so two VIDE rows are inserted to keep the spacing of the
    // document: three lines become five rows.
    TxPieceVente p = Piece("FACCLI", {Ligne(1), Ligne(2), Ligne(5)});
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Colonne("FactureLignes", "Ordre"), U("1,2,3,4,5"));
    EXPECT_EQ(Colonne("FactureLignes", "Type"), U("ARTICLE,ARTICLE,VIDE,VIDE,ARTICLE"));
    // A line whose amount counts in the total prints whatever its mark: the
    // page carries every amount the total and the e-invoice carry.
    p.Lignes[1].NonImprimable = true;
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Colonne("FactureLignes", "Ordre"), U("1,2,3,4,5"));
    // The mark hides what carries no amount: here the line at zero.
    p.Lignes[1].PrixUnitaireHt = Monnaie();
    p.CalculerTotaux();
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Colonne("FactureLignes", "Ordre"), U("1,3,4,5"));

    // Builds a composed article of quantity 2 with two child lines, attached through OrdreParent,
    // each with its own discount.
    const auto compose = [](double r1, double r2) {
        TxLigneVente k = Ligne(1);
        k.TypeArticle = U("compose");
        k.Quantite = 2;
        TxLigneVente c1 = Ligne(2, "ARTICLE", "50"), c2 = Ligne(3, "ARTICLE", "40");
        c1.OrdreParent = c2.OrdreParent = 1;
        c1.Remise = r1;
        c2.Remise = r2;
        return Piece("FACCLI", {k, c1, c2});
    };
    // The parent's amount is the sum of its children. With 50 and 40 at 10 % off that is 45 + 36 =
    // 81, and the unit price shown before discount is 81 / 2 / 0.9 = 45.
    const TxPieceVente dix = compose(10, 10);
    const Monnaie total = dix.Lignes[1].MontantHt + dix.Lignes[2].MontantHt;
    EXPECT_EQ(MontantDeLigne(dix, 0, false), total);
    EXPECT_DOUBLE_EQ(RemiseDeLigne(dix, 0), 10);
    EXPECT_DOUBLE_EQ(PrixUnitaireDeLigne(dix, 0, false), total.VersDouble() / 2 / 0.9);
    // Differing discounts cannot be shown as one, so the parent shows 0 and its unit price is
    // already net: (45 + 34) / 2 = 39.5.
    const TxPieceVente melange = compose(10, 15);
    EXPECT_DOUBLE_EQ(RemiseDeLigne(melange, 0), 0);
    EXPECT_DOUBLE_EQ(PrixUnitaireDeLigne(melange, 0, false),
                     (melange.Lignes[1].MontantHt + melange.Lignes[2].MontantHt).VersDouble() / 2);
    FSource->DeclarerPiece(dix);
    EXPECT_EQ(Colonne("FactureLignes", "Remise"), U("10,10,10"));
    EXPECT_EQ(Colonne("FactureLignes", "Niveau"), U("0,1,1"));
}

TEST_F(DocumentEdition, LeCrochetDuVehiculeVenduNeSertQuAuxVentes)
{
    int appels = 0;
    xModuleLigneEdition = [&](const TxPieceVente&, const TxLigneVente& l, QString& g, QString& d, QString& e) {
        ++appels;
        g = l.Reference;
        d = QStringLiteral("droite");
        e = QStringLiteral("B");
    };
    FSource->DeclarerPiece(Piece("FACCLI", {Ligne(1), Ligne(3)}));
    FSource->DeclarerPiece(Piece("FACFOU", {Ligne(1)}));
    // TearDown does not reset this hook, so it is cleared here, before the captured counter goes
    // out of scope. The columns are read afterwards because the texts were fetched during the
    // declaration.
    xModuleLigneEdition = nullptr;
    EXPECT_EQ(appels, 2);
    EXPECT_EQ(Colonne("FactureLignes", "VehiculeGauche"), U("REF1,,REF3"));
    EXPECT_EQ(Colonne("FactureLignes", "VehiculeEtiquette"), U("B,,B"));
    EXPECT_EQ(Colonne("FactureFournisseurLignes", "VehiculeDroite"), QString());
}

TEST_F(DocumentEdition, LesZonesSupplementaires)
{
    // Creates an extra zone, adding what its type calls for: a length for a text, a list of
    // choices separated by line breaks for a choice.
    const auto zone = [](const char* emplacement, const char* nom, const char* type) {
        zov::TxZone z = TxZones::Nouvelle(U(emplacement));
        z.Nom = U(nom);
        z.Libelle = U("Zone ") + U(nom);
        z.TypeZone = U(type);
        if (z.TypeZone == QLatin1String("TEXTE"))
            z.Longueur = 20;
        if (z.TypeZone == QLatin1String("CHOIX"))
            z.Choix = U("A\nB");
        TxZones::Creer(z);
    };
    zone("PIECE_VENTE", "URGENT", "OUI_NON");
    zone("PIECE_VENTE", "CANAL", "CHOIX");
    zone("PIECE_VENTE_LIGNE", "LOT", "TEXTE");
    TxPieceVente p = Piece("FACCLI");
    TxZones::PoserValeur(p.Lignes[0].Zones, U("LOT"), U("L-7"));
    // The source made in SetUp predates the zones, so a new one is created now that they exist.
    FSource = TxSourceEditions::Creer();
    FSource->DeclarerPiece(p);
    const QVector<TxChampDecrit> racine = FSource->Champs(U("Facture"));
    // Finds a field by reference. An unknown name gives a default entry, so a missing zone shows
    // up as a failed comparison on its kind or label.
    const auto champ = [&](const char* nom) {
        for (const TxChampDecrit& c : racine)
            if (c.Reference == U(nom))
                return c;
        return TxChampDecrit();
    };
    EXPECT_EQ(champ("ZS_URGENT").Sorte, scBooleen);
    EXPECT_EQ(champ("ZS_URGENT").NomEnClair, U("Zone URGENT"));
    EXPECT_EQ(champ("ZS_CANAL").Sorte, scTexte);
    EXPECT_EQ(Colonne("FactureLignes", "ZS_LOT"), U("L-7"));
    EXPECT_EQ(FSource->NomEnClair(U("FactureLignes"), U("ZS_LOT")), U("Zone LOT (zone supplémentaire)"));
}

TEST_F(DocumentEdition, BonsDeTravailEtAteliers)
{
    using namespace zov::test;
    // Creates an article and, when a code is given, attaches it to that workshop, creating the
    // workshop if needed. A null code leaves the article without one.
    const auto article = [](const char* atelier) {
        const int32_t id = Connexion().ScalaireEntier(U("INSERT INTO ARTICLES (UNITE_VENTE) VALUES ('U') RETURNING ID_ARTICLE"), {}, 0);
        if (atelier) {
            Ecrire(U("UPDATE OR INSERT INTO ATELIERS (CODE, LIBELLE) VALUES (?, ?) MATCHING (CODE)"),
                   {U(atelier), U("Atelier ") + U(atelier)});
            Ecrire(U("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER) SELECT ?, ID_ATELIER FROM ATELIERS WHERE CODE = ?"),
                   {id, U(atelier)});
        }
        return id;
    };
    int32_t car = 0, pei = 0, sans = 0;
    Connexion().DansTransaction([&] {
        car = article("CAR");
        pei = article("PEI");
        sans = article(nullptr);
    });
    TxLigneVente l2 = Ligne(2), l3 = Ligne(3), l4 = Ligne(4, "TEXTE");
    l2.IdArticle = car;
    l3.IdArticle = pei;
    TxPieceVente p = Piece("FACCLI", {Ligne(1, "TITRE"), l2, l3, l4});
    FSource->DeclarerPiece(p);
    // A title placed before any article gets the mark *, and the text line takes the workshop of
    // the article above it. Its label column stays empty all the same, as the later check shows.
    EXPECT_EQ(Colonne("FactureLignes", "AtelierBon"), U("*,CAR,PEI,PEI"));
    EXPECT_EQ(Colonne("FactureAteliers", "Rang"), U("1,2"));
    EXPECT_EQ(Colonne("FactureAteliers", "Code"), U("CAR,PEI"));
    EXPECT_EQ(Colonne("FactureLignes", "AtelierLibelle"), U(",Atelier CAR,Atelier PEI,"));

    TxLigneVente l5 = Ligne(5);
    // An article without a workshop opens one more group with an empty code, hence the trailing
    // comma in the expected codes, and with its own label.
    l5.IdArticle = sans;
    p.Lignes << l5;
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Colonne("FactureAteliers", "Code"), U("CAR,PEI,"));
    EXPECT_EQ(Colonne("FactureAteliers", "Libelle"), U("Atelier CAR,Atelier PEI,Sans atelier"));

    // Even without lines there is one workshop row, of rank 1 and with an empty code, so a
    // template that loops over workshops still runs once.
    FSource->DeclarerPiece(Piece("FACCLI", {}));
    EXPECT_EQ(Colonne("FactureLignes", "Ordre"), QString());
    EXPECT_EQ(Colonne("FactureAteliers", "Rang"), U("1"));
    EXPECT_EQ(Colonne("FactureAteliers", "Code"), QString());
}

TEST_F(DocumentEdition, LaDemandeDAcompte)
{
    // Both rates weigh 60 with tax, so 0.25 would split into 0.125 each. The parts are 0.12 and
    // 0.13, which add up to the exact deposit. At 20 % the 0.12 then divides into 0.10 and 0.02.
    const QVector<TxVentilationTva> deux = {{20, M("50"), M("10")}, {0, M("60"), M("0")}};
    const QVector<TxPartAcompte> parts = TxPiecesVente::PartsAcompte(M("0.25"), deux);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Ttc, M("0.12"));
    EXPECT_EQ(parts[1].Ttc, M("0.13"));
    EXPECT_EQ(parts[0].Ht, M("0.10"));
    EXPECT_EQ(parts[0].Tva, M("0.02"));
    EXPECT_EQ(parts[1].Ht, M("0.13"));
    EXPECT_TRUE(TxPiecesVente::PartsAcompte(M("0"), deux).isEmpty());
    // Nothing to pay for at any rate: no part.
    EXPECT_TRUE(TxPiecesVente::PartsAcompte(M("10"), {{20, M("-50"), M("-10")}}).isEmpty());
    // A rate whose amount is negative (a trade-in) takes no share of it.
    const QVector<TxPartAcompte> reprise =
        TxPiecesVente::PartsAcompte(M("100"), {{0, M("9800"), M("0")}, {20, M("-2500"), M("-500")}});
    // The remaining 0 % rate carries the whole 100, so the parts still add up to the amount asked
    // for.
    ASSERT_EQ(reprise.size(), 1);
    EXPECT_EQ(reprise[0].Ttc, M("100"));

    TxPieceVente p = Piece("FACCLI", {Ligne(1, "ARTICLE", "100", 20)});
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Colonne("FactureAcompteTVA", "Taux"), QString());
    EXPECT_EQ(Nombre("FactureAcompte", "Demande"), 0);
    EXPECT_DOUBLE_EQ(Nombre("FactureAcompte", "ResteAPayer"), Nombre("Facture", "NetAPayer"));
    // 30 % of 120 with tax gives 36, made of 30 before tax and 6 of VAT. The totals are computed
    // again because the deposit depends on the rate just set.
    p.AcompteTaux = 30;
    p.CalculerTotaux();
    FSource->DeclarerPiece(p);
    EXPECT_EQ(Nombre("FactureAcompte", "Demande"), -1);
    EXPECT_DOUBLE_EQ(Nombre("FactureAcompte", "TTC"), 36);
    EXPECT_DOUBLE_EQ(Nombre("FactureAcompte", "HT"), 30);
    EXPECT_EQ(Colonne("FactureAcompteTVA", "TVA"), U("6"));
}

// Each amount without VAT names its own ground and no other: the franchise
// only for a company under that regime, each exemption from its VAT code.
TEST_F(DocumentEdition, LesMentionsDeTvaNonAppliquee)
{
    using namespace zov::test;
    // A code of the garage's own, exempt without a stated reason.
    Ecrire(U("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, CATEGORIE_NORME) VALUES ('ZERO', 'Zéro', 0, 'E') MATCHING (CODE)"));
    // Saves the company under the given regime. It starts from the stored record, so the fields
    // not set here keep their values.
    const auto societe = [](const char* regime) {
        TxRenseignements s = TxSocieteDal::Lire();
        s.Code = U("GA");
        s.RaisonSociale = U("Garage de l'Atelier");
        s.RegimeTva = U(regime);
        TxSocieteDal::Enregistrer(s);
    };
    // The rate is looked up from the code, then the code is put back: the line helper names every
    // zero rate EXO, which would merge the exempt cases that this test has to tell apart.
    const auto ligne = [](int ordre, const char* code) {
        TxLigneVente l = Ligne(ordre, "ARTICLE", "100", TxPiecesVente::TauxDuCode(U(code)));
        l.CodeTva = U(code);
        return l;
    };
    const QString franchise = U("TVA non applicable, article 293 B du CGI."),
                  exo = U("Exonération de TVA, article 261 du CGI."),
                  livraison = U("Exonération de TVA, article 262 ter I du CGI."),
                  export_ = U("Exportation exonérée, article 262 I du CGI."),
                  marge = U("Régime particulier - Biens d'occasion : TVA sur la marge, article 297 A du CGI.");
    // Every mention is counted for every case, so a mention that should not be printed fails the
    // test just as a missing one does.
    const QStringList tous = {franchise, exo, livraison, export_, marge};
    struct Cas {
        const char* Regime;
        QVector<const char*> Codes;
        QStringList Attendus;
    };
    // Attendus is a set, not an order. ZERO has no mention under the normal regime and gets the
    // franchise one under FRANCHISE, while a code with its own ground keeps it beside the
    // franchise mention.
    const Cas cas[] = {
        {"REEL_MENSUEL", {"EXO"}, {exo}},
        {"REEL_MENSUEL", {"LIC"}, {livraison}},
        {"REEL_MENSUEL", {"EXPORT"}, {export_}},
        {"REEL_MENSUEL", {"MARGE"}, {marge}},
        {"REEL_MENSUEL", {"ZERO"}, {}},
        {"REEL_MENSUEL", {"N20", "EXO"}, {exo}},
        {"REEL_MENSUEL", {"MARGE", "EXO", "MARGE"}, {exo, marge}},
        {"REEL_MENSUEL", {"N20"}, {}},
        {"FRANCHISE", {"ZERO"}, {franchise}},
        {"FRANCHISE", {"EXO"}, {franchise, exo}},
        {"FRANCHISE", {"MARGE"}, {franchise, marge}},
    };
    for (const Cas& c : cas) {
        QVector<TxLigneVente> lignes;
        for (const char* code : c.Codes)
            lignes << ligne(int(lignes.size()) + 1, code);
        SCOPED_TRACE(std::string(c.Regime) + " " + U(c.Codes.first()).toStdString() + " x" + std::to_string(lignes.size()));
        // The regime has to be saved before the piece is declared, because the mentions are built
        // with that declaration.
        societe(c.Regime);
        FSource->DeclarerPiece(Piece("FACCLI", lignes));
        const QString textes = Colonne("FactureMentions", "Texte");
        for (const QString& m : tous)
            EXPECT_EQ(textes.count(m), c.Attendus.contains(m) ? 1 : 0) << m.toStdString() << "\n" << textes.toStdString();
        // Just one case has three codes: MARGE, EXO, MARGE. The repeated code gives a single
        // mention, placed where it first occurs, so marge comes before exo.
        if (c.Codes.size() == 3)
            EXPECT_LT(textes.indexOf(marge), textes.indexOf(exo)) << "dans l'ordre du document";
    }
}

} // namespace
