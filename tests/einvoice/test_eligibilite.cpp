// What keeps a converted document from leaving, and what is only remarked.
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "tests/einvoice/Factures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zov;
namespace Fe = zov::TxFactureElectronique;

namespace {

// Midnight of a fixed day, handed to Bloquants as its "today", so the date rule does not depend on
// the real clock. Adding counts in days: + 0.9 is 31 March at 21:36, still the same day and
// accepted, while + 1.5 is 1 April at noon and blocked.
DateHeure Aujourdhui() { return DateHeure::Depuis(2026, 3, 31); }

// The three things Bloquants looks at, kept together so that a case can change any of them.
struct Trio {
    TxPieceVente Piece;
    TxFeContexte Contexte;
    TxFacture Facture;
};

// A numbered invoice to a French company, which may leave.
Trio Sortante()
{
    // The starting point of the cases, on which no rule fires. The invoice is a ready-made one and
    // not a conversion of Piece, so the two need not agree: a case that changes one side shows
    // which side a rule reads.
    Trio t;
    t.Piece.Vider();
    t.Piece.TypePiece = QStringLiteral("FACCLI");
    t.Piece.Numero = QStringLiteral("FA-2026-0001");
    t.Piece.Etat = QStringLiteral("VALIDE");
    t.Contexte.ClientStatut = QStringLiteral("ENTREPRISE");
    t.Contexte.ClientTypeIdentifiant = 1;
    t.Contexte.CircuitFe = QStringLiteral("FACTURE");
    t.Facture = zov::test::FacturesTypes().first().second;
    t.Facture.DateEmission = Aujourdhui();
    return t;
}

// Whole sentences, compared exactly: a change of wording in the rules must be repeated here.
const QString Particulier = QStringLiteral("Vente à un particulier : elle relève de l'e-reporting, pas de la facture électronique.");
const QString Etranger = QStringLiteral("Client établi hors de France : la vente relève de l'e-reporting, pas de la facture électronique.");
const QString AdresseClient = QStringLiteral("L'adresse de facturation électronique du client manque (fiche du client, onglet Adresses "
                                             "de facturation électronique) : la plateforme ne saurait pas à qui la remettre.");
const QString SirenSociete = QStringLiteral("Le SIREN de la société manque (Administration ▸ Renseignements généraux).");
const QString CleSociete = QStringLiteral("Le SIREN de la société est invalide (clé de contrôle).");
const QString SirenClient = QStringLiteral("Le SIREN du client manque (fiche du client, en-tête).");
const QString CleClient = QStringLiteral("Le SIREN du client est invalide (clé de contrôle).");

TEST(Eligibilite, CodesEtLogiciels)
{
    // The document type is matched case-sensitively, so "faccli" gives no code, as does a quote.
    // Software names ignore case, and an unknown one comes back as it was given.
    const std::pair<const char*, const char*> types[] = {{"FACCLI", "380"}, {"AVOCLI", "381"}, {"ACOCLI", "386"},
                                                         {"AVACLI", "503"}, {"DEVCLI", ""},    {"faccli", ""}};
    for (const auto& [type, code] : types)
        EXPECT_EQ(Fe::CodeType(QString::fromLatin1(type)), QString::fromLatin1(code)) << type;
    EXPECT_EQ(Fe::NomLogiciel(QStringLiteral("batigest")), u"Batigest");
    EXPECT_EQ(Fe::NomLogiciel(QStringLiteral("TRALMO")), u"Tralmo");
    EXPECT_EQ(Fe::NomLogiciel(QStringLiteral("Autre")), u"Autre");
}

TEST(Eligibilite, ReglesDeBlocage)
{
    // Changer alters an invoice that may leave; Attendus is the complete, ordered list of messages
    // that must result. An empty list means that the invoice still leaves, so a rule firing by
    // mistake fails the case too.
    struct Cas {
        const char* Nom;
        std::function<void(Trio&)> Changer;
        QStringList Attendus;
    };
    // The type, number and cancellation rules read Piece, while the date and the final control
    // read Facture. A number made of spaces counts as none, and " annule " is recognised despite
    // its spaces and lower case.
    const Cas cas[] = {
        {"sortante", [](Trio&) {}, {}},
        {"repris", [](Trio& t) {
             // Draft state, private customer and missing SIREN would be trouble of their own, yet
             // one message is expected: a document taken over from other software is reported for
             // that reason alone.
             t.Contexte.Reprise = QStringLiteral("batigest");
             t.Piece.Etat = QStringLiteral("BROUILLON");
             t.Contexte.ClientStatut = QStringLiteral("PARTICULIER");
             t.Facture.Vendeur.IdentifiantLegal = {};
         },
         {QStringLiteral("Document repris du logiciel Batigest, qui l'a déjà émis : il ne part jamais en facture électronique, "
                         "même validé dans Zov Rorade.")}},
        {"devis", [](Trio& t) { t.Piece.TypePiece = QStringLiteral("DEVCLI"); },
         {QStringLiteral("Seules une facture, un avoir, une facture d'acompte et un avoir d'acompte partent en facture électronique.")}},
        {"brouillon", [](Trio& t) { t.Piece.Numero = QStringLiteral("  "); },
         {QStringLiteral("Un brouillon n'a pas encore de numéro : enregistrez-le d'abord.")}},
        {"annule", [](Trio& t) { t.Piece.Suivi = QStringLiteral(" annule "); }, {QStringLiteral("Un document annulé ne part pas.")}},
        {"demain", [](Trio& t) { t.Facture.DateEmission = Aujourdhui() + 1.5; },
         {QStringLiteral("La facture est datée du 01/04/2026, après aujourd'hui : une plateforme refuse une facture datée dans le "
                         "futur. Elle partira à cette date.")}},
        {"aujourdhui tard", [](Trio& t) { t.Facture.DateEmission = Aujourdhui() + 0.9; }, {}},
        {"particulier", [](Trio& t) {
             // The status is matched whatever its case. A private customer needs neither
             // electronic address nor SIREN, so their absence must add nothing to the one message.
             t.Contexte.ClientStatut = QStringLiteral("particulier");
             t.Facture.Acheteur.AdresseElectronique = {};
             t.Facture.Acheteur.IdentifiantLegal = {};
         },
         {Particulier}},
        {"e-reporting", [](Trio& t) {
             // Same reasoning for a customer outside France: the e-reporting message stands alone.
             t.Contexte.CircuitFe = QStringLiteral("ereporting");
             t.Facture.Acheteur.AdresseElectronique = {};
             t.Facture.Acheteur.IdentifiantLegal = {};
         },
         {Etranger}},
        {"sans SIREN", [](Trio& t) { t.Facture.Vendeur.IdentifiantLegal = {}; }, {SirenSociete}},
        {"sans SIREN au bac a sable", [](Trio& t) {
             // The sandbox does not excuse a missing SIREN; the next sandbox case shows that it
             // does excuse a wrong check digit.
             t.Facture.Vendeur.IdentifiantLegal = {};
             t.Contexte.BacASable = true;
         },
         {SirenSociete}},
        {"cle fausse", [](Trio& t) { t.Facture.Vendeur.IdentifiantLegal.Valeur = QStringLiteral("732829321"); }, {CleSociete}},
        {"cle fausse au bac a sable", [](Trio& t) {
             // A SIREN is valid when its Luhn sum is a multiple of 10. 732829321 gives 41 and
             // 552100555 gives 21, so both are wrong, and the sandbox lets both through.
             t.Facture.Vendeur.IdentifiantLegal.Valeur = QStringLiteral("732829321");
             t.Facture.Acheteur.IdentifiantLegal.Valeur = QStringLiteral("552100555");
             t.Contexte.BacASable = true;
         },
         {}},
        {"sans TVA", [](Trio& t) { t.Facture.Vendeur.NumeroTva = QStringLiteral(" "); },
         {QStringLiteral("Le numéro de TVA de la société manque (Administration ▸ Renseignements généraux).")}},
        {"franchise", [](Trio& t) {
             // Under the franchise regime the company may have no VAT number; the case before
             // shows that it is required otherwise.
             t.Facture.Vendeur.NumeroTva.clear();
             t.Contexte.RegimeTva = QStringLiteral("franchise");
         },
         {}},
        {"societe sans adresse", [](Trio& t) { t.Facture.Vendeur.AdresseElectronique.Valeur.clear(); },
         {QStringLiteral("L'adresse de la société dans l'annuaire de la facturation électronique manque (Administration ▸ "
                         "Renseignements généraux, page Facturation électronique).")}},
        {"client sans adresse", [](Trio& t) { t.Facture.Acheteur.AdresseElectronique.Valeur.clear(); }, {AdresseClient}},
        {"adresse inactive", [](Trio& t) { t.Contexte.ClientAdresseInactive = true; },
         {QStringLiteral("L'adresse de facturation électronique du client (552100554) n'était plus active dans l'annuaire à sa "
                         "dernière vérification : vérifiez-la, ou choisissez-en une autre (fiche du client, onglet Adresses de "
                         "facturation électronique).")}},
        {"client sans SIREN", [](Trio& t) { t.Facture.Acheteur.IdentifiantLegal = {}; }, {SirenClient}},
        {"client a cle fausse", [](Trio& t) { t.Facture.Acheteur.IdentifiantLegal.Valeur = QStringLiteral("552100555"); }, {CleClient}},
        {"DUNS", [](Trio& t) {
             // With identifier type 8 the customer's SIREN is not asked for. Sortante uses type 1,
             // where its absence blocks.
             t.Contexte.ClientTypeIdentifiant = 8;
             t.Facture.Acheteur.IdentifiantLegal = {};
         },
         {}},
        {"DUNS a cle fausse", [](Trio& t) {
             // Nor is the check digit looked at for type 8: the value that blocks under type 1
             // passes here.
             t.Contexte.ClientTypeIdentifiant = 8;
             t.Facture.Acheteur.IdentifiantLegal.Valeur = QStringLiteral("552100555");
         },
         {}},
        {"avoir sans facture", [](Trio& t) {
             // The rule goes by the type code of the converted invoice: Piece is still a FACCLI
             // here.
             t.Facture.TypeCode = QStringLiteral("381");
             t.Facture.FacturesAnterieures.clear();
         },
         {QStringLiteral("L'avoir ne cite pas la facture qu'il corrige : il doit venir d'une facture, ou d'un bon de retour déjà "
                         "facturé.")}},
        {"ecart", [](Trio& t) {
             // Of the two notes, only the gap in the totals blocks, and its text is quoted in the
             // message. The unit note is a mere remark, as the test of Remarques below shows.
             t.Facture.NoterManque(QStringLiteral("ÉCART avec le document : net à payer 1 / 2"));
             t.Facture.NoterManque(QStringLiteral("unité « sac » sans code normalisé : C62 (l'unité)"));
         },
         {QStringLiteral("La facture ne reprend pas les totaux du document (ÉCART avec le document : net à payer 1 / 2) : "
                         "signalez-le au support.")}},
        {"controle", [](Trio& t) { t.Facture.Numero.clear(); },
         {QStringLiteral("Contrôle de la facture : le numéro de la facture manque (BT-1).")}},
    };
    // Every case starts from a fresh Sortante, so changes do not pile up from one to the next, and
    // the trace names the case that failed.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Trio t = Sortante();
        c.Changer(t);
        EXPECT_EQ(Fe::Bloquants(t.Piece, t.Contexte, t.Facture, Aujourdhui()), c.Attendus);
    }
}

// Of nine conversion notes two are kept, in their order: the unit and the missing legal mentions.
// The other seven concern things that Bloquants already reports, and would be said twice.
TEST(Eligibilite, RemarquesSansCeQuiBloqueDeja)
{
    TxFacture f;
    for (const char* m : {"ÉCART avec le document : HT 1 / 2, TVA 0 / 0, TTC 1 / 2", "SIREN du client absent ou illisible (BT-47)",
                          "unité « sac » sans code normalisé : C62 (l'unité)", "SIREN de la société (BT-30)",
                          "numéro de TVA de la société (BT-31)", "adresse électronique de la société dans l'annuaire (BT-34)",
                          "adresse électronique de facturation du client (BT-49)", "document non numéroté : numéro de brouillon",
                          "aucune mention : pénalités, indemnité de 40 €, escompte (BT-22)"})
        f.NoterManque(QString::fromUtf8(m));
    EXPECT_EQ(Fe::Remarques(f), (QStringList{QStringLiteral("unité « sac » sans code normalisé : C62 (l'unité)"),
                                             QStringLiteral("aucune mention : pénalités, indemnité de 40 €, escompte (BT-22)")}));

    // A credit note citing nothing: blocked by its rule, its conversion note not remarked.
    Trio t = Sortante();
    // From here a real conversion is run, so that the filter is tried on the note Convertir itself
    // writes and not on a copy of its text.
    t.Piece.TypePiece = QStringLiteral("AVOCLI");
    TxLigneVente l;
    l.Libelle = QStringLiteral("Reprise");
    l.PrixUnitaireHt = Monnaie(10);
    l.TauxTva = 20;
    t.Piece.Lignes << l;
    t.Piece.CalculerTotaux();
    // Convertir takes the seller and the customer's identifiers from the context. They are
    // borrowed from the ready-made invoice so that the missing source invoice remains the one
    // fault.
    t.Contexte.Vendeur = t.Facture.Vendeur;
    t.Contexte.ClientAdresseElectronique = t.Facture.Acheteur.AdresseElectronique;
    t.Contexte.ClientIdentifiant = t.Facture.Acheteur.IdentifiantLegal.Valeur;
    t.Piece.DatePiece = Aujourdhui();
    t.Piece.Facturation.Nom = QStringLiteral("Client");
    t.Piece.Facturation.Pays = QStringLiteral("FR");
    const TxFacture avoir = Fe::Convertir(t.Piece, t.Contexte);
    // Checked first: without this note in Manques, its absence from Remarques would prove nothing.
    ASSERT_TRUE(avoir.Manques.join(u'\n').contains(QStringLiteral("avoir sans la facture")));
    EXPECT_FALSE(Fe::Remarques(avoir).join(u'\n').contains(QStringLiteral("avoir sans la facture")));
    EXPECT_EQ(Fe::Bloquants(t.Piece, t.Contexte, avoir, Aujourdhui()),
              QStringList{QStringLiteral("L'avoir ne cite pas la facture qu'il corrige : il doit venir d'une facture, ou d'un bon "
                                         "de retour déjà facturé.")});
}

} // namespace
