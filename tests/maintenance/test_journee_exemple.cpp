// The sample dossier "rivura" built whole on a fixed day, then used as a
// garage uses its dossier: what its first day needs is in place, and a day
// runs from the quote to the accounting transfer without a refusal.
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Banques.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/payments/Relances.h"
#include "data/payments/Remises.h"
#include "data/reference/Societe.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "einvoice/AdressesFe.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "screens/28-statistics/data/Accueil.h"
#include "screens/28-statistics/data/Statistiques.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace zov;
using namespace zov::test;

namespace {

DateHeure JourJourneeExemple(int a, int m, int j) { return DateHeure::Depuis(QDate(a, m, j)); }

// The Luhn key of SIREN and SIRET numbers.
bool CleLuhn(const QString& chiffres)
{
    int somme = 0;
    for (int i = 0; i < chiffres.size(); ++i) {
        int c = chiffres[chiffres.size() - 1 - i].digitValue();
        if (c < 0)
            return false;
        if (i % 2 == 1 && (c *= 2) > 9)
            c -= 9;
        somme += c;
    }
    return !chiffres.isEmpty() && somme % 10 == 0;
}

class JourneeExemple : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerFiltreParcVO();
        InstallerAppuisPaiements();
        InstallerCrochetsVO();
        TxCreationExemple::Installer();
        QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet());
        TxJeuExemple::DefinirDossierJeux(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/exemples"));
        // A Friday in the middle of a month: the sample's days go back to the 1st.
        TxJeuExemple::DefinirAujourdhui(JourJourneeExemple(2026, 12, 18));
        TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 12, 18, 9, 0));
        DefinirHorlogeTransfert([] { return JourJourneeExemple(2026, 12, 18); });
        DefinirHorlogePeriode(JourJourneeExemple(2026, 12, 18));
    }
    void TearDown() override
    {
        DefinirHorlogePeriode({});
        DefinirHorlogeTransfert({});
        TxPiecesVente::DefinirMaintenant(DateHeure());
        TxJeuExemple::DefinirAujourdhui(DateHeure());
        TxJeuExemple::DefinirDossierJeux(QString());
        TxExemple::InstallerConstructeur({});
        RetirerCrochetsVO();
        RetirerAppuisPaiements();
        Connexion().Fermer();
        Session().Fermer();
    }

    // The sample built and opened with its administrator signed in.
    void Construire()
    {
        QStringList journal;
        TxDossierExemple d;
        try {
            d = TxExemple::CreerDossier(QStringLiteral("DEMO"), QString(), QStringLiteral("rivura"),
                                        [&](const QString& l) { journal << l; });
        } catch (const Exception& e) {
            FAIL() << e.Message().toStdString() << "\n" << journal.join(u'\n').toStdString();
        }
        FJournal = journal;
        Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
        TxCreationExemple::OuvrirSessionAdministrateur();
    }

    static int Compter(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireEntier(sql, p, -1); }
    static QString Lire(const QString& sql, const QVariantList& p = {})
    {
        return Rogner(Connexion().ScalaireChaine(sql, p, QString()));
    }
    static int32_t Client(const char* code)
    {
        return Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'CLIENT' AND CODE = ?"), {QString::fromLatin1(code)});
    }

    RacineDeTest FRacine;
    QStringList FJournal;
};

} // namespace

TEST_F(JourneeExemple, LeDossierDExempleAToutCeQuUnPremierJourDemande)
{
    Construire();
    if (HasFatalFailure())
        return;
    const QString journal = FJournal.join(u'\n');

    // A bank with its IBAN and account, and a cash box with its own.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ACTIF AND CAISSE IS NOT TRUE AND IBAN STARTING WITH 'FR' "
                                     "AND COMPTE_COMPTABLE STARTING WITH '512' AND JOURNAL IS NOT NULL")),
              1)
        << journal.toStdString();
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ACTIF AND CAISSE AND COMPTE_COMPTABLE STARTING WITH '53'")), 1);
    // Cash goes to the cash box, cheques and cards to the bank.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM MOYENS_PAIEMENT M JOIN BANQUES B ON B.ID_BANQUE = M.ID_BANQUE "
                                     "WHERE M.CODE = 'ESP' AND B.CAISSE")),
              1);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE "
                                     "WHERE R.MOYEN_NORME = '10' AND B.CAISSE IS NOT TRUE")),
              0);
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE MOYEN_NORME = '10'")), 1);

    // Three active dunning levels, of increasing firmness.
    EXPECT_EQ(Lire(QStringLiteral("SELECT LIST(NIVEAU || ':' || LIBELLE, '|') FROM (SELECT NIVEAU, LIBELLE FROM NIVEAUX_RELANCE "
                                  "WHERE ACTIF ORDER BY NIVEAU)")),
              u"1:Rappel amiable|2:Second rappel|3:Mise en demeure");

    // Every VAT code with a rate has both its VAT accounts.
    EXPECT_EQ(Lire(QStringLiteral("SELECT COALESCE(LIST(CODE), '') FROM TVA WHERE TAUX > 0 AND (COALESCE(COMPTE_TVA_COLLECTEE, '') NOT STARTING WITH '44571' "
                                  "OR COALESCE(COMPTE_TVA_DEDUCTIBLE, '') NOT STARTING WITH '44566')")),
              QString());

    // The company's identifiers: SIREN, SIRET, VAT number and e-invoicing address agree.
    const TxRenseignements s = TxSocieteDal::Lire();
    const QString siret = QString(s.Siret).remove(u' ');
    EXPECT_EQ(siret.size(), 14);
    EXPECT_TRUE(CleLuhn(siret)) << siret.toStdString();
    EXPECT_TRUE(CleLuhn(s.Siren())) << s.Siren().toStdString();
    EXPECT_NE(siret, u"00000000000000");
    const qint64 siren = s.Siren().toLongLong();
    EXPECT_EQ(s.TvaIntracom, QStringLiteral("FR%1%2").arg((12 + 3 * (siren % 97)) % 97, 2, 10, QLatin1Char('0')).arg(s.Siren()));
    EXPECT_EQ(s.AdresseFe, s.Siren());
    EXPECT_EQ(s.AdresseFeSchema, u"0225");

    // Every customer has an account of its own.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COALESCE(COMPTE_COMPTABLE, '') = ''")), 0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM (SELECT COMPTE_COMPTABLE FROM TIERS_CLIENT GROUP BY COMPTE_COMPTABLE "
                                     "HAVING COUNT(*) > 1)")),
              0);

    // Two depots in use: the preference shows them.
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE ACTIF")), 2);
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON")).toUpper(), u"OUI");

    // Each series is numbered in the order of its dates: no document numbered
    // after another carries an earlier date.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE A JOIN PIECES_VENTE B ON B.TYPE_PIECE = A.TYPE_PIECE "
                                     "AND B.NUMERO > A.NUMERO AND CHAR_LENGTH(B.NUMERO) = CHAR_LENGTH(A.NUMERO) "
                                     "AND CAST(B.DATE_PIECE AS DATE) < CAST(A.DATE_PIECE AS DATE)")),
              0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS A JOIN REGLEMENTS_CLIENTS B ON B.NUMERO > A.NUMERO "
                                     "AND CHAR_LENGTH(B.NUMERO) = CHAR_LENGTH(A.NUMERO) AND B.DATE_REGLEMENT < A.DATE_REGLEMENT")),
              0);
    EXPECT_GE(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL")), 5);

    // Two company customers with one default e-invoicing address each, their
    // own SIREN; a supplier a received invoice is recognised by.
    for (const char* code : {"TAXI-AZUR", "LIVRAISONS-EXPRESS"}) {
        const int32_t id = Client(code);
        const QVector<TxAdresseFe> adresses = TxAdressesFe::Lire(id);
        ASSERT_EQ(adresses.size(), 1) << code;
        EXPECT_TRUE(adresses[0].ParDefaut) << code;
        EXPECT_EQ(adresses[0].Adresse, TxAdressesFe::SirenDuClient(id)) << code;
        EXPECT_TRUE(CleLuhn(adresses[0].Adresse)) << code;
    }
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR' AND TYPE_IDENTIFIANT = 1 "
                                     "AND CHAR_LENGTH(IDENTIFIANT) = 9")),
              1);
    TxFacture recue;
    recue.Vendeur.IdentifiantLegal.Valeur = Lire(QStringLiteral("SELECT IDENTIFIANT FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR' "
                                                                "AND TYPE_IDENTIFIANT = 1"));
    EXPECT_EQ(TxFacturesRecues::FournisseurReconnu(recue),
              Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR' AND CODE = 'FOU-MECA'")));

    // Within the sample's caps still.
    EXPECT_LE(Compter(QStringLiteral("SELECT MAX(N) FROM (SELECT COUNT(*) AS N FROM PIECES_VENTE GROUP BY TYPE_PIECE)")), 30);
}

TEST_F(JourneeExemple, UneJourneeDuDevisAuTransfertSansUnRefus)
{
    Construire();
    if (HasFatalFailure())
        return;
    const DateHeure aujourdhui = JourJourneeExemple(2026, 12, 18);
    const int32_t client = Client("GARNIER");
    ASSERT_GT(client, 0);
    const int32_t kit = Compter(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'KIT-FREINS'"));
    try {
        // The quote, accepted, becomes a repair order, then the invoice.
        TxPieceVente devis = TxPiecesVente::NouvellePourClient(client, QStringLiteral("DEVCLI"));
        devis.DatePiece = aujourdhui;
        devis.DateValidite = aujourdhui + 30;
        devis.Objet = QStringLiteral("Plaquettes avant");
        TxLigneVente l;
        l.Vider();
        TxPiecesVente::RemplirLigneArticle(l, kit, 0, 0);
        l.Ordre = 1;
        devis.AppliquerTarif(l, TxPiecesVente::FamilleClient(client));
        devis.Lignes = {l};
        TxPiecesVente::EnregistrerValide(devis);
        TxPieceVente ordre = TxPiecesVente::Transformer(devis.Id, QStringLiteral("ORCLI"));
        ordre.DatePiece = aujourdhui;
        ordre.Reparation.EntreeLe = DateHeure::Depuis(2026, 12, 18, 8, 30);
        TxPiecesVente::EnregistrerValide(ordre);
        TxPieceVente facture = TxPiecesVente::Transformer(ordre.Id, QStringLiteral("FACCLI"));
        facture.DatePiece = aujourdhui;
        TxPiecesVente::EnregistrerValide(facture);
        TxPiecesVente::Figer(facture.Id);
        const TxPieceVente f = TxPiecesVente::Charger(facture.Id);
        EXPECT_FALSE(f.Numero.isEmpty());
        EXPECT_GT(f.NetAPayer, Monnaie());

        // Paid by cheque, which goes to the bank with the waiting ones.
        TxReglement r = TxReglements::Nouveau(client);
        r.DateReglement = aujourdhui;
        r.ModeReglement = QStringLiteral("CHQ");
        TxReglements::CompleterMoyen(r);
        r.Montant = f.NetAPayer;
        r.Reference = QStringLiteral("Chèque n° 7001");
        QVector<TxPose> poses;
        for (const TxEcheance& e : TxEcheancier::DuDocument(f.Id))
            poses << TxPose::De(e.Id, e.Reste());
        const qint64 cheque = TxReglements::Enregistrer(r, poses);
        QVector<qint64> aRemettre;
        for (const TxChequeRemise& c : TxRemises::ChequesARemettre())
            aRemettre << c.IdReglement;
        EXPECT_TRUE(aRemettre.contains(cheque));
        const QVector<TxCodeLibelle> banques = TxBanques::Choix();
        ASSERT_FALSE(banques.isEmpty());
        const qint64 remise = TxRemises::Remettre(aujourdhui, banques.first().Code.toInt(), aRemettre, QString());
        EXPECT_EQ(TxRemises::Lire(remise).Nb, aRemettre.size());
        EXPECT_TRUE(TxReglements::Lire(cheque).EstValide());
        EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM SP_VERIFIER_REGLEMENTS_CLIENTS WHERE R_ROMPUE")), 0);

        // The unpaid invoices of the month get their letters.
        EXPECT_GE(TxRelances::Preparer(aujourdhui), 1);
        EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                                         "WHERE T.CODE = 'BOULANGERIE-PAIN' AND R.NIVEAU = 1")),
                  1);

        // The month goes to the accountant at the first attempt.
        const QVector<TxFichierTransfert> fichiers = TransfererLaPeriode(JourJourneeExemple(2026, 12, 1), aujourdhui);
        EXPECT_GE(fichiers.size(), 2);
        // Every file passes the FEC checks; each customer posts to its own account.
        QHash<QString, QSet<QString>> comptes;
        for (const TxFichierTransfert& fi : fichiers)
            for (const QStringList& c : fi.Tetes || fi.IdArchive > 0 ? QVector<QStringList>() : VerifierFec(fi.Contenu)) {
                const QString compte = c[6].isEmpty() ? c[4] : c[6];
                if (compte.startsWith(u"411"))
                    comptes[compte] << (c[6].isEmpty() ? c[5] : c[7]);
            }
        EXPECT_GE(comptes.size(), 8);
        for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
            EXPECT_EQ(it->size(), 1) << it.key().toStdString();
    } catch (const Exception& e) {
        FAIL() << e.Message().toStdString();
    }
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM SP_VERIFIER_REGLEMENTS_CLIENTS WHERE R_ROMPUE")), 0);
    // Everything the transfer took is validated.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NULL AND DATE_REGLEMENT <= ?"),
                      {aujourdhui.VersDate()}),
              0);
}


// The month's figures of the home and of the statistics read the same
// documents: by article as by customer, flat-rate kits valued by their
// components; the home counts the provisional invoice the statistics leave
// out unless asked.
TEST_F(JourneeExemple, LesChiffresDuMoisSAccordentParClientParArticleEtALAccueil)
{
    Construire();
    if (HasFatalFailure())
        return;
    const TxPeriode mois = TxPeriode::Par(cpMois);
    const auto calculer = [&](TxAxeStat axe, bool provisoires) {
        TxDemandeStat d;
        d.Periode = mois;
        d.ComparerP1 = false;
        d.AvecProvisoires = provisoires;
        d.Axe = axe;
        return TxStatistiques::Calculer(d);
    };
    const Monnaie provisoires = Connexion().ScalaireDevise(
        QStringLiteral("SELECT COALESCE(SUM(TOTAL_HT_NET), 0) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' "
                       "AND ETAT = 'VALIDE' AND VALIDEE_LE IS NULL AND DATE_PIECE >= ?"),
        {QDate(2026, 12, 1)}, Monnaie());
    ASSERT_GT(provisoires, Monnaie());
    for (bool avec : {false, true}) {
        const TxResultatStat clients = calculer(asTiers, avec);
        ASSERT_GT(clients.TotalCa, Monnaie());
        EXPECT_EQ(calculer(asArticle, avec).TotalCa, clients.TotalCa) << avec;
        EXPECT_EQ(calculer(asFamilleArticle, avec).TotalCa, clients.TotalCa) << avec;
        if (!avec)
            EXPECT_EQ(xChargerIndicateurs(mois).CaMois, clients.TotalCa + provisoires);
        else
            EXPECT_EQ(xChargerIndicateurs(mois).CaMois, clients.TotalCa);
    }

    // Each kit invoiced this month counts at its invoiced amount through its
    // components, also on the composed-article axis.
    const TxResultatStat kits = calculer(asCompose, false);
    QHash<QString, Monnaie> parKit;
    for (const TxLigneStat& l : kits.Lignes)
        parKit.insert(l.Code, l.Ca);
    const auto factures = [&](const char* code) {
        return Connexion().ScalaireDevise(
            QStringLiteral("SELECT COALESCE(SUM(A.PRIX_BASE_HT * L.QUANTITE), 0) FROM PIECES_VENTE P "
                           "JOIN PIECES_VENTE_LIGNES L ON L.ID_PIECE = P.ID_PIECE JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
                           "WHERE P.TYPE_PIECE = 'FACCLI' AND P.VALIDEE_LE IS NOT NULL AND A.CODE = ?"),
            {QString::fromLatin1(code)}, Monnaie());
    };
    for (const char* kit : {"KIT-VIDANGE", "KIT-FREINS"}) {
        ASSERT_GT(factures(kit), Monnaie()) << kit;
        EXPECT_EQ(parKit.value(QString::fromLatin1(kit)), factures(kit)) << kit;
    }
    // A kit's heading carries no amount of its own: documents are not counted twice.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
                                     "WHERE A.TYPE_ARTICLE = 'COMPOSE' AND L.MONTANT_HT <> 0")),
              0);
}

// The geographical split of the sample's sales and purchases: every
// billing postcode names a French department, never « FR 00 ».
TEST_F(JourneeExemple, LaRepartitionParDepartementNommeDeVraisDepartements)
{
    Construire();
    if (HasFatalFailure())
        return;
    const QRegularExpression departement(QStringLiteral("^FR (0[1-9]|[1-8][0-9]|9[0-5]|2A|2B|97)$"));
    for (bool achat : {false, true}) {
        SCOPED_TRACE(achat ? "achats" : "ventes");
        TxDemandeStat d;
        d.Achat = achat;
        d.Periode = TxPeriode::Par(cpLibre, JourJourneeExemple(2000, 1, 1), JourJourneeExemple(2100, 12, 31));
        d.ComparerP1 = false;
        d.AvecProvisoires = true;
        d.Axe = asDepartement;
        const TxResultatStat r = TxStatistiques::Calculer(d);
        if (!achat)
            ASSERT_FALSE(r.Lignes.isEmpty());
        for (const TxLigneStat& l : r.Lignes)
            EXPECT_TRUE(departement.match(l.Cle).hasMatch()) << l.Cle.toStdString();
    }
    // The third parties the documents copy their address from.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES WHERE FACTURATION_PRINCIPALE AND (CODE_POSTAL IS NULL "
                                     "OR CHAR_LENGTH(TRIM(CODE_POSTAL)) <> 5 OR TRIM(CODE_POSTAL) STARTING WITH '00')")),
              0);
}
