// Issued e-invoice files on a real dossier: the stored bytes and their
// digest, the refusals before anything is written (already issued, cannot
// leave, Factur-X without its hook, altered bytes), a new file after a
// refusal, the hand-over to the platform played over TLS, and the statuses
// that the database turns into the file's state.
#include "core/Connexion.h"
#include "einvoice/FluxFacture.h"
#include "einvoice/Plateformes.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/PdfFactices.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QCryptographicHash>

using namespace zov;
using namespace zov::test;
namespace F = zov::TxFluxFactures;

namespace {

// Runs each test on the dossier prepared by DossierFe, with platform calls redirected to a local
// peer. That peer answers what a test scripts for a path and counts the requests it receives, so a
// test can show that a refusal came before any network call.
class FluxFacture : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        // Set before the test body runs, so a send reaches the local peer and not the real
        // service.
        DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    }
    void TearDown() override
    {
        // The hook and the API address outlive the fixture. FacturXDemandeSonCrochet installs a
        // lambda that captures its locals by reference; left in place, a later test would call it
        // with dangling references.
        FabriqueFacturX() = nullptr;
        DefinirAdresseApiSuperPdp(QString());
        DossierFe::TearDown();
    }
    // Client 0 stands for FClientFr. The invoice is one line of 2 x 50.00, that is 100.00 before
    // VAT. Valider saves it but leaves VALIDEE_LE empty, which is why the tests can check that a
    // refused issue has not validated it.
    qint64 Facture(int32_t client = 0)
    {
        TxPieceVente p = Nouvelle("FACCLI", client ? client : FClientFr);
        p.Lignes = {Ligne(FPneu, 2, "50.00", "T20", "Pce")};
        return Valider(p);
    }
    // Gives the message of the EZov thrown by f, or an empty string when f goes through, so
    // comparing with a sentence also fails when nothing was refused. An exception of another type
    // is not caught and fails the test.
    static QString Refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EZov& e) {
            return e.Message();
        }
        return {};
    }
    // A COUNT(*) is never negative, so the -1 passed here can't be mistaken for an expected 0 or
    // 1.
    static int Compter(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireEntier(sql, p, -1); }
    // False for an unknown id as well as for an invoice whose VALIDEE_LE is null.
    static bool Validee(qint64 id)
    {
        return Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL"), {id}) == 1;
    }
    // Until this is called the dossier is set for deposit by hand and Envoyer refuses. Only the
    // platform code and the credentials change; the other settings are saved back as read.
    void RelierSuperPdp()
    {
        TxReglagesPlateforme r = TxPlateformes::Lire();
        r.Code = QStringLiteral("SUPERPDP");
        r.ClientId = FService.ClientId;
        r.Secret = FService.Secret;
        TxPlateformes::Enregistrer(r);
    }

    // Members are built in this order and destroyed in reverse, so FAutorite exists before
    // FService and outlives it.
    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST_F(FluxFacture, LeFichierEmisGardeSesOctetsEtSonEmpreinte)
{
    const qint64 id = Facture();
    // Emettre is also what validates the invoice: VALIDEE_LE is filled by this call, not by
    // Facture().
    const int32_t flux = F::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    EXPECT_TRUE(Validee(id));
    const QByteArray octets = F::Fichier(flux);
    EXPECT_TRUE(octets.startsWith("<?xml"));
    const TxFluxFacture f = F::Lire(flux);
    // The digest is the SHA-256 in lowercase hexadecimal of the exact bytes handed back, so
    // reformatting or re-encoding the XML on the way would break the equality.
    EXPECT_EQ(f.Empreinte, QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(f.Taille, octets.size());
    EXPECT_EQ(f.Format, QStringLiteral("CII"));
    EXPECT_EQ(f.TypeCode, QStringLiteral("380"));
    EXPECT_EQ(f.NomFichier, F::NomFichier(f.Numero, TxFormatFacture::ffCII));
    EXPECT_FALSE(f.CreeLe.EstVide());
    EXPECT_EQ(F::Dernier(id).Id, flux);

    // A second issue is refused while the file is not refused by the platform.
    EXPECT_EQ(Refus([&] { F::Emettre(id, TxFormatFacture::ffUBL, QStringLiteral("MANUEL")); }),
              QStringLiteral("La facture %1 est déjà émise, le %2 : son fichier est gardé tel quel et se réexporte, il ne se refait pas.")
                  .arg(f.Numero, f.CreeLe.VersDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // Status 213 makes EstRejete true, which lifts the refusal checked just above. The refused
    // file stays: the next issue adds a second row and Dernier moves to it.
    F::InsererStatut(flux, 213, DateHeure::Maintenant(), QStringLiteral("SIREN inconnu"), {}, QStringLiteral("PLATEFORME"),
                     QStringLiteral("fr:213"), QStringLiteral("Rejetée"), QStringLiteral("ev-1"));
    EXPECT_TRUE(F::Lire(flux).EstRejete());
    const int32_t second = F::Emettre(id, TxFormatFacture::ffUBL, QStringLiteral("MANUEL"));
    EXPECT_GT(second, flux);
    EXPECT_EQ(F::DuDocument(id).size(), 2);
    EXPECT_EQ(F::Dernier(id).Format, QStringLiteral("UBL"));

    // Bytes changed in the database are neither exported nor sent.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET FICHIER = ? WHERE ID_FLUX = ?"), {QByteArray("<x/>"), second});
    });
    const QString altere = QStringLiteral("Le fichier gardé ne correspond plus à son empreinte : il a été altéré en base. Il ne se "
                                          "réexporte pas ; signalez-le au support.");
    EXPECT_EQ(Refus([&] { F::Fichier(second); }), altere);
    // The file was issued as MANUEL, which Envoyer refuses on its own. Changing the platform, then
    // the settings, lets the call get as far as the digest check.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET PLATEFORME = 'SUPERPDP' WHERE ID_FLUX = ?"), {second}); });
    RelierSuperPdp();
    EXPECT_EQ(Refus([&] { F::Envoyer(second); }), altere);
    // Not even a token was requested: the digest is checked before the first exchange.
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

TEST_F(FluxFacture, UneFactureQuiNePeutPartirNEcritRien)
{
    const qint64 id = Facture(FParticulier);
    const QString m = Refus([&] { F::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL")); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("La facture ne peut pas partir :\r\n- "))) << m.toStdString();
    // Each blocking reason follows its own "\r\n- ", the first one included, so two reasons give
    // two separators.
    EXPECT_EQ(m.count(QStringLiteral("\r\n- ")), F::Preparer(id).Bloquants.size());
    EXPECT_FALSE(Validee(id));
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM FE_FLUX")), 0);
}

TEST_F(FluxFacture, FacturXDemandeSonCrochet)
{
    const qint64 id = Facture();
    EXPECT_EQ(Refus([&] { F::Emettre(id, TxFormatFacture::ffFacturX, QStringLiteral("MANUEL")); }),
              QStringLiteral("Factur-X demande le moteur d'éditions, absent ici : émettez en CII."));
    EXPECT_FALSE(Validee(id));

    // A hook whose PDF does not carry the XML: nothing validated, nothing issued.
    FabriqueFacturX() = [](qint64, const QByteArray&, const QString&) { return QByteArray("%PDF-1.7\n%%EOF\n"); };
    EXPECT_TRUE(Refus([&] { F::Emettre(id, TxFormatFacture::ffFacturX, QStringLiteral("MANUEL")); })
                    .startsWith(QStringLiteral("Le Factur-X assemblé ne va pas : rien n'est émis.\r\n- ")));
    EXPECT_FALSE(Validee(id));

    // Keeps what the hook returned, to compare it byte for byte with the stored file.
    QByteArray recu;
    FabriqueFacturX() = [&](qint64 piece, const QByteArray& xml, const QString& profil) {
        EXPECT_EQ(piece, id);
        EXPECT_EQ(profil, F::Preparer(id).Facture.Profil);
        TxFacturXFactice f;
        f.Xml = xml;
        return recu = FacturXFactice(f);
    };
    const int32_t flux = F::Emettre(id, TxFormatFacture::ffFacturX, QStringLiteral("MANUEL"));
    EXPECT_TRUE(Validee(id));
    EXPECT_EQ(F::Fichier(flux), recu);
    EXPECT_TRUE(F::Lire(flux).NomFichier.endsWith(QStringLiteral(".pdf")));
}

TEST_F(FluxFacture, LaRemiseGardeLIdentifiantDeLaPlateforme)
{
    const qint64 id = Facture();
    const int32_t manuel = F::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    EXPECT_TRUE(Refus([&] { F::Envoyer(manuel); }).contains(QStringLiteral("a été émise pour le dépôt à la main")));
    // Two separate conditions are tested in turn: the platform written on the file, then the one
    // set for the dossier. With the first satisfied, the second still refuses.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("UPDATE FE_FLUX SET PLATEFORME = 'SUPERPDP' WHERE ID_FLUX = ?"), {manuel}); });
    EXPECT_EQ(Refus([&] { F::Envoyer(manuel); }),
              QStringLiteral("Le dossier est réglé pour le dépôt à la main : aucune plateforme à qui envoyer."));

    RelierSuperPdp();
    // A failed hand-over must leave the file unsent, or the retry below would be refused as
    // already handed over.
    FService.Pair().RepondreA("/v1.beta/invoices", 500, R"({"message":"panne"})");
    EXPECT_THROW(F::Envoyer(manuel), EPlateformeFe);
    EXPECT_FALSE(F::Lire(manuel).EstEnvoye()); // still issued, to send again
    FService.Pair().RepondreA("/v1.beta/invoices", 201, R"({"id":4242})");
    EXPECT_EQ(F::Envoyer(manuel), QStringLiteral("4242"));
    const TxFluxFacture f = F::Lire(manuel);
    EXPECT_EQ(f.IdPlateforme, QStringLiteral("4242"));
    // Counted after the successful send, so an unchanged number shows that the second attempt
    // stopped locally.
    const int avant = FService.Pair().NbRequetes();
    EXPECT_EQ(Refus([&] { F::Envoyer(manuel); }),
              QStringLiteral("La facture %1 est déjà remise à la plateforme : elle ne se renvoie pas.").arg(f.Numero));
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);
}

TEST_F(FluxFacture, LesStatutsTiennentLEtatDuFichier)
{
    const qint64 id = Facture();
    const int32_t flux = F::Emettre(id, TxFormatFacture::ffCII, QStringLiteral("MANUEL"));
    // The two dates differ so that the checks below can tell which status supplied each field.
    const DateHeure j1 = DateHeure::Depuis(2026, 3, 20, 9), j2 = DateHeure::Depuis(2026, 3, 21, 9);
    const struct {
        std::function<void()> Action;
        QString Message;
    } refus[] = {
        {[&] { F::AjouterStatut(flux, 999, j1, {}, {}, QStringLiteral("UTILISATEUR")); }, QStringLiteral("Statut inconnu : 999.")},
        {[&] { F::AjouterStatut(flux, 212, j1, {}, {}, QStringLiteral("UTILISATEUR")); }, QStringLiteral("Encaissée : le montant encaissé est demandé.")},
        {[&] { F::AjouterStatut(flux, 210, j1, QStringLiteral("  "), {}, QStringLiteral("UTILISATEUR")); }, QStringLiteral("Refusée : le motif est demandé.")},
    };
    for (const auto& r : refus)
        EXPECT_EQ(Refus(r.Action), r.Message);
    EXPECT_TRUE(F::Lire(flux).Statuts.isEmpty());

    F::AjouterStatut(flux, 200, j1, {}, {}, QStringLiteral("UTILISATEUR"));
    // Code 0 carries a platform state without a numbered status: it enters the history and sets
    // EtatPlateforme, but does not replace Statut.
    F::InsererStatut(flux, 0, j2, {}, {}, QStringLiteral("PLATEFORME"), QStringLiteral("api:received"), QStringLiteral("Reçue"), QStringLiteral("ev-9"));
    F::AjouterStatut(flux, 200, j2, {}, {}, QStringLiteral("UTILISATEUR"));
    const TxFluxFacture f = F::Lire(flux);
    EXPECT_EQ(f.Statut, 200);
    // Status 200 comes on j1 and again on j2: StatutLe follows the latest, while DeposeLe and the
    // invoice's DEPOSEE_LE keep the first.
    EXPECT_EQ(f.StatutLe, j2);
    EXPECT_EQ(f.DeposeLe, j1);
    EXPECT_EQ(f.EtatPlateforme, QStringLiteral("api:received"));
    ASSERT_EQ(f.Statuts.size(), 3);
    EXPECT_EQ(f.Statuts[1].Code, 0);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT CAST(DEPOSEE_LE AS VARCHAR(30)) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, {}),
              QStringLiteral("2026-03-20 09:00:00.0000"));
    // One platform event is recorded once.
    EXPECT_ANY_THROW(F::InsererStatut(flux, 0, j2, {}, {}, QStringLiteral("PLATEFORME"), {}, {}, QStringLiteral("ev-9")));
}

TEST(NomsDesFichiersEmis, NomStockeEtNomDExport)
{
    // In the stored name the space and the slash each become an underscore, while a hyphen stays.
    // The export name below keeps the space and turns the slash into a hyphen.
    EXPECT_EQ(F::NomFichier(QStringLiteral("FA 12/3"), TxFormatFacture::ffCII), QStringLiteral("FA_12_3_CII.xml"));
    EXPECT_EQ(F::NomFichier(QStringLiteral("FA-12"), TxFormatFacture::ffFacturX), QStringLiteral("FA-12.pdf"));
    TxFluxFacture f;
    f.Numero = QStringLiteral("FA 12/3");
    f.NomFichier = F::NomFichier(f.Numero, TxFormatFacture::ffCII);
    EXPECT_EQ(F::NomExport(f), QStringLiteral("Facture n°FA 12-3.xml"));
    f.TypeCode = QStringLiteral("381");
    // Without a stored name the extension comes from Format, here in lowercase: "facturx" gives
    // .pdf. Type code 381 turns "Facture" into "Avoir".
    f.NomFichier.clear();
    f.Format = QStringLiteral("facturx");
    EXPECT_EQ(F::NomExport(f), QStringLiteral("Avoir n°FA 12-3.pdf"));
    EXPECT_EQ(F::TexteConfirmation(QStringLiteral("386"), false),
              QStringLiteral("La facture d'acompte sera validée : elle ne se modifiera plus et ne se supprimera plus. Le fichier sera gardé tel quel."));
    // With true, the warning about validation is left out and only the sentence on keeping the
    // file remains.
    EXPECT_EQ(F::TexteConfirmation(QStringLiteral("380"), true), QStringLiteral("Le fichier sera gardé tel quel."));
    EXPECT_EQ(F::LibelleStatut(201), QStringLiteral("Émise par la plateforme"));
    // A code without a label gives an empty string, not an exception.
    EXPECT_TRUE(F::LibelleStatut(214).isEmpty());
}
