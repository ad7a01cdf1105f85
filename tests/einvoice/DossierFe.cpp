/*
 * Sets up the database on which sales documents are turned into e-invoices, and the helpers that
 * take a document through that path. SetUp fixes the clock, installs the hooks for totals and
 * payments, then writes the company, the reference rows, the customers and the articles. A test
 * calls Nouvelle, adds lines made by Ligne, saves with Valider and hands the id to Preparer, which
 * reads the piece back before converting it. The clock and the hooks are not part of the fixture
 * object, so TearDown has to undo them.
 */
#include "tests/einvoice/DossierFe.h"

#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Societe.h"
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "tests/support/Outils.h"

namespace zov::test {

// Reads the current record first and overwrites only the fields below, so the other settings of
// the company survive the save.
void PoserSocieteFe()
{
    TxRenseignements s = TxSocieteDal::Lire();
    s.Code = QStringLiteral("GM");
    s.RaisonSociale = QStringLiteral("Garage Martin");
    // The identifiers have to agree: the first nine digits of the SIRET, 732829320, are also the
    // end of the VAT number and the electronic address. Change them together.
    s.Siret = QStringLiteral("732 829 320 00074");
    s.TvaIntracom = QStringLiteral("FR44732829320");
    s.Adresse1 = QStringLiteral("12 rue des Forges");
    s.CodePostal = QStringLiteral("69007");
    s.Ville = QStringLiteral("Lyon");
    s.Pays = QStringLiteral("FR");
    s.Telephone = QStringLiteral("04 78 00 00 00");
    s.Email = QStringLiteral("contact@garage-martin.fr");
    s.FormeJuridique = QStringLiteral("SARL");
    s.Capital = Monnaie(10000);
    s.RegistreVille = QStringLiteral("Lyon");
    s.Iban = QStringLiteral("FR76 3000 6000 0112 3456 7890 189");
    s.Bic = QStringLiteral("AGRIFRPP");
    s.MoyenPaiement = QStringLiteral("58");
    s.AdresseFe = QStringLiteral("732829320");
    s.AdresseFeSchema = QStringLiteral("0225");
    TxSocieteDal::Enregistrer(s);
}

void DossierFe::SetUp()
{
    ListesFraiches<TestBaseEmbarquee>::SetUp();
    // Same day as Aujourdhui(), three weeks after DateDocuments(). Keep these dates in step when
    // moving one of them.
    TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 3, 31, 10));
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();

    PoserSocieteFe();

    // The countries as these tests want them, over the model's own.
    for (const auto& [code, zone, circuit] : {std::tuple{"FR", "FR", "FACTURE"}, std::tuple{"DE", "UE", "FACTURE"},
                                              std::tuple{"US", "HORS_UE", "EREPORTING"}})
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, CIRCUIT_FE) VALUES (?, ?, ?, ?) MATCHING (CODE)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(zone), QString::fromLatin1(circuit)});

    // T20 has a norm category, while T10 and T0 are written without naming one. With MATCHING
    // (CODE), a code already present in the model is updated and keeps the columns not listed
    // here.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('T20', 'TVA 20 %', 20, TRUE, 'S') MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T10', 'TVA 10 %', 10, TRUE) MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T0', 'Taux zéro', 0, TRUE) MATCHING (CODE)"));
    // The exempt code has a zero rate like T0, but states its category, its exemption code and the
    // reason in words.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME, CODE_EXONERATION, MOTIF_EXONERATION) "
                          "VALUES ('EXO', 'Exonéré', 0, TRUE, 'E', 'VATEX-EU-132', 'Exonération, article 261 du CGI') MATCHING (CODE)"));
    // Needed before the customers, since Client() gives each of them this payment term.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS) VALUES ('30FM', '30 jours fin de mois', 30, TRUE) MATCHING (CODE)"));

    // The French company is reached at the first nine digits of its SIRET, the German one at its
    // VAT number. A null last argument means no electronic address at all.
    FClientFr = Client("DURAND", "ENTREPRISE", 1, "542 107 651 00010", "FR40542107651", "FR", "542107651");
    FClientDe = Client("MUELLER", "ENTREPRISE", 2, "", "DE136695976", "DE", "DE136695976");
    FClientUs = Client("SMITH", "ENTREPRISE", 3, "", "", "US", nullptr);
    FParticulier = Client("DUPONT", "PARTICULIER", 7, "", "", "FR", nullptr);
    FPneu = Article("PNEU", "UNITE", "BIEN");
    FMainOeuvre = Article("MO", "PRESTATION", "SERVICE");
    FDiagnostic = Article("DIAG", "PRESTATION", "SERVICE");
}

void DossierFe::TearDown()
{
    // Undoes SetUp while the base fixture is still up; the empty date lifts the fixed clock.
    RetirerAppuisPaiements();
    TxPiecesVente::DefinirAppuisTotaux({});
    TxPiecesVente::DefinirMaintenant(DateHeure());
    ListesFraiches<TestBaseEmbarquee>::TearDown();
}

// Runs one insert in its own transaction and returns the first field of the row it gives back. The
// SQL therefore needs a RETURNING clause for the id; without a row the result is 0.
qint64 DossierFe::Inserer(const QString& sql, const QVariantList& params)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(sql);
        q->LierPositions(params);
        if (q->Ouvrir())
            id = q->Champ(0).Entier64();
    });
    return id;
}

// The TIERS row comes first because its id is the key of the rows that follow: customer terms,
// address and, if asked for, electronic address.
int32_t DossierFe::Client(const char* code, const char* statut, int typeIdentifiant, const char* identifiant,
                          const char* numeroTva, const char* pays, const char* adresseFe)
{
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // Liability to VAT is derived from the status: any status other than PARTICULIER counts as
    // liable.
    const int32_t id = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT, IDENTIFIANT, "
                                                      "ASSUJETTI_TVA, NUMERO_TVA) VALUES (?, 'CLIENT', ?, ?, ?, ?, ?) RETURNING ID_TIERS"),
                                       {t(code), t(statut), typeIdentifiant, t(identifiant), QString::fromLatin1(statut) != u"PARTICULIER",
                                        t(numeroTva)}));
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, '30FM')"), {id});
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
                          "LIVRAISON_PRINCIPALE) VALUES (?, ?, ?, ?, ?, ?, TRUE, TRUE)"),
           {id, QStringLiteral("Client ") + t(code), QStringLiteral("3 place du Marché\nBâtiment B"), QStringLiteral("75002"),
            QStringLiteral("Ville ") + t(code), t(pays)});
    // Only a null pointer skips this row; an empty string would insert an empty address.
    if (adresseFe)
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, ADRESSE, SCHEMA, ACTIVE, PAR_DEFAUT) VALUES (?, ?, '0225', TRUE, TRUE)"),
               {id, t(adresseFe)});
    return id;
}

// Stock tracking is off, so these articles can be invoiced without any stock being entered.
int32_t DossierFe::Article(const char* code, const char* type, const char* nature)
{
    return int32_t(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, NATURE, GESTION_STOCK) VALUES (?, ?, ?, ?, FALSE) "
                                          "RETURNING ID_ARTICLE"),
                           {QString::fromLatin1(code), QStringLiteral("Article ") + QString::fromLatin1(code),
                            QString::fromLatin1(type), QString::fromLatin1(nature)}));
}

// Code, label and type are read from the article, and the rate from the VAT code, so a line cannot
// contradict the tables. No total is worked out here.
TxLigneVente DossierFe::Ligne(int32_t article, double quantite, const char* prix, const char* codeTva, const char* unite,
                              double remise) const
{
    TxLigneVente l;
    l.IdArticle = article;
    l.Reference = Valeur(QStringLiteral("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
    l.Libelle = Valeur(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
    l.TypeArticle = Valeur(QStringLiteral("SELECT TYPE_ARTICLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
    l.Quantite = quantite;
    l.Unite = QString::fromUtf8(unite);
    l.PrixUnitaireHt = M(prix);
    l.Remise = remise;
    l.CodeTva = QString::fromLatin1(codeTva);
    l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
    return l;
}

TxPieceVente DossierFe::Nouvelle(const char* type, int32_t client) const
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QString::fromLatin1(type));
    // Replaces the date set at creation and clears the validity date; the other customer defaults
    // stay.
    p.DatePiece = DateDocuments();
    p.DateValidite = DateHeure();
    return p;
}

// Lines are added after Nouvelle, so the totals are worked out again just before saving. The
// caller's piece is modified.
qint64 DossierFe::Valider(TxPieceVente& piece)
{
    piece.CalculerTotaux();
    return TxPiecesVente::EnregistrerValide(piece);
}

// Each step feeds the next, so the order matters. Starting from the id rather than from the piece
// in memory makes the conversion work on what was really stored.
TxFePreparee DossierFe::Preparer(qint64 id)
{
    namespace Fe = TxFactureElectronique;
    TxFePreparee r;
    r.Piece = TxPiecesVente::Charger(id);
    r.Contexte = Fe::Contexte(r.Piece);
    r.Facture = Fe::Convertir(r.Piece, r.Contexte);
    r.Bloquants = Fe::Bloquants(r.Piece, r.Contexte, r.Facture, Aujourdhui());
    r.Remarques = Fe::Remarques(r.Facture);
    return r;
}

} // namespace zov::test
