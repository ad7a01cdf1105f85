/*
 * Checks when a document can be validated, which freezes it, when a transferred one can be
 * reopened, and which word a document that is not final carries. The first tests insert bare rows
 * by SQL, call `Figer` or `Rouvrir`, then read the state and the row version back from the sale or
 * purchase table. A refusal must leave the row as it was, and a success raises its version by one.
 * The last test saves no document: it builds them in memory and varies their type, state, number
 * and a preference.
 */
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/NouvellePiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Fixture that adds two helpers to the base: one inserts a row in a chosen type and state, the
// other reads its version.
class FigeagePiece : public DossierPieces {
protected:
    void TearDown() override
    {
        // One test opens a session as a given user. Left open, it would make the tests that follow
        // run as that user.
        Session().Fermer();
        DossierPieces::TearDown();
    }
    // A stored row of either side; `validee` sets VALIDEE_LE.
    static qint64 Piece(const char* type, const char* etat, bool validee = false)
    {
        // The type decides the table, so the same helper serves sales and purchases. The row has
        // no lines and no customer, only what the checks on state need.
        const QString t = QString::fromLatin1(type);
        return Inserer(QStringLiteral("INSERT INTO ") + P::TableDuType(t)
                           + QStringLiteral(" (TYPE_PIECE, ETAT, NUMERO, VALIDEE_LE) VALUES (?, ?, 'N-1', ?) "
                                            "RETURNING ID_PIECE"),
                       {t, QString::fromLatin1(etat), validee ? QVariant(QDateTime::currentDateTime()) : QVariant()});
    }
    // Finds the table from the id alone. The version shows whether a call wrote to the row at all.
    static int Version(qint64 id)
    {
        return Compte(QStringLiteral("SELECT VERSION_LIGNE FROM ") + P::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"),
                      {id});
    }
};

} // namespace

// Each row meets one refusal, and its version is compared before and after to show that nothing
// was written.
TEST_F(FigeagePiece, SeulsLesDocumentsDeFacturationSeValident)
{
    const QString note = u" ne se valide pas : il se modifie tant que rien n'en est issu, et le document qui le prend le "
                         u"fige."_qs;
    // The type is judged before the state: a delivery note already transferred gets the same kind
    // of answer as a receipt still in VALIDE. The last two rows are of types that can be
    // validated, so there the draft state and the existing validation are what refuse.
    struct Cas {
        const char* Type;
        const char* Etat;
        bool Validee;
        QString Attendu;
    } cas[] = {
        {"ORCLI", "VALIDE", false, u"Ordre de réparation ne se valide pas : il se transfère."_qs},
        {"CDEFOU", "VALIDE", false, u"Commande fournisseur ne se valide pas : il se transfère."_qs},
        {"DEVCLI", "VALIDE", false, u"Devis ne se valide pas : il se transfère."_qs},
        {"BRFOU", "VALIDE", false, u"Bon de réception"_qs + note},
        {"BLCLI", "TRANSFORME", false, u"Bon de livraison"_qs + note},
        {"FACCLI", "BROUILLON", false, u"Un brouillon ne se valide pas : Enregistrer lui donne d'abord son numéro."_qs},
        {"AVOFOU", "VALIDE", true, u"Ce document est déjà validé."_qs},
    };
    for (const auto& c : cas) {
        const qint64 id = Piece(c.Type, c.Etat, c.Validee);
        const int version = Version(id);
        EXPECT_EQ(Refus([&] { P::Figer(id); }), c.Attendu) << c.Type;
        EXPECT_EQ(Version(id), version) << c.Type;
    }
    EXPECT_EQ(Refus([] { P::Figer(123456); }), u"Ce document n'existe plus.");
}

// Validation stamps the date and the user, once. A second call is refused.
TEST_F(FigeagePiece, FigerNoteQuandEtParQui)
{
    const int32_t u = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('V', 'V') "
                                                     "RETURNING ID_UTILISATEUR")));
    // Firebird keeps this variable for the connection. No application session is opened here, so
    // the user expected in ID_VALIDEE_PAR can only come from it.
    Connexion().ScalaireEntier(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', ?) FROM RDB$DATABASE"),
                               {QString::number(u)}, 0);
    for (const char* type : {"FACCLI", "ACOFOU", "CESINT"}) {
        const qint64 id = Piece(type, "VALIDE");
        const int version = Version(id);
        P::Figer(id);
        EXPECT_EQ(Version(id), version + 1) << type;
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableDeId(id)
                             + QStringLiteral(" WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL AND ID_VALIDEE_PAR = ?"),
                         {id, u}),
                  1)
            << type;
        EXPECT_EQ(Refus([&] { P::Figer(id); }), u"Ce document est déjà validé.") << type;
    }
}

// Covers a price request on the purchase side and a quote on the sale side, which reopen, then an
// order, which does not.
TEST_F(FigeagePiece, SeulUnDevisTransfereSeRouvre)
{
    const QString refus = u"Seul un devis transféré se rouvre : un autre document transféré reste figé (D307)."_qs;
    const qint64 demande = Piece("DEMPRX", "TRANSFORME");
    const int version = Version(demande);
    P::Rouvrir(demande);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_ACHAT WHERE ID_PIECE = ?"), {demande}), u"VALIDE");
    EXPECT_EQ(Version(demande), version + 1);
    // Now back in VALIDE, the same request is refused: the type alone is not enough, the document
    // must also be transferred.
    EXPECT_EQ(Refus([&] { P::Rouvrir(demande); }), refus);

    const qint64 devis = Piece("DEVCLI", "TRANSFORME");
    P::Rouvrir(devis);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {devis}), u"VALIDE");

    const qint64 commande = Piece("CDECLI", "TRANSFORME");
    EXPECT_EQ(Refus([&] { P::Rouvrir(commande); }), refus);
    // The refused order keeps its state.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {commande}), u"TRANSFORME");
    EXPECT_EQ(Refus([] { P::Rouvrir(99); }), u"Ce document n'existe plus.");
}

// The invoice belongs to one user and the session to another who was given no right, so validating
// it must be refused.
TEST_F(FigeagePiece, LeDocumentDUnAutreDemandeLeDroit)
{
    const int32_t autre = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('A', 'Alain') "
                                                         "RETURNING ID_UTILISATEUR")));
    const int32_t moi = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('B', 'Bruno') "
                                                       "RETURNING ID_UTILISATEUR")));
    const qint64 id = Piece("FACCLI", "VALIDE");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_UTILISATEUR = ? WHERE ID_PIECE = ?"), {autre, id});
    TxUtilisateur u;
    u.Id = moi;
    u.Code = QStringLiteral("B");
    Session().Ouvrir(u);
    // What counts is that this type of exception is raised, whatever its text. The next check
    // shows that the row was not stamped.
    EXPECT_NE(Refus<EZovDroitRefuse>([&] { P::Figer(id); }), u"<rien>");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND VALIDEE_LE IS NULL"), {id}), 1);
}

TEST_F(FigeagePiece, MentionProvisoire)
{
    // Builds a document in memory that passes for an existing one, with one priced line so that
    // its total is not zero.
    const auto piece = [](const char* type, const char* etat, const char* numero, bool validee) {
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(type));
        p.Existant = true;
        p.Etat = QString::fromLatin1(etat);
        p.Numero = QString::fromLatin1(numero);
        if (validee)
            p.ValideeLe = DateHeure::Maintenant();
        TxLigneVente l;
        l.Reference = QStringLiteral("ART1");
        l.PrixUnitaireHt = M("10.00");
        p.Lignes << l;
        p.CalculerTotaux();
        return p;
    };
    const QString cle = QStringLiteral("VENTES.MENTION_PROVISOIRE");

    // Missing, empty or "aucune": the default word.
    EXPECT_EQ(P::MentionProvisoire(piece("FACCLI", "VALIDE", "F-1", false)), u"PROVISOIRE");
    TxPreferences::Ecrire(cle, QString());
    EXPECT_EQ(P::MentionProvisoire(piece("FACCLI", "VALIDE", "F-1", false)), u"PROVISOIRE");
    // The value is trimmed before it is compared, so the spaces do not turn it into a word to
    // print.
    TxPreferences::Ecrire(cle, QStringLiteral(" aucune "));
    EXPECT_EQ(P::MentionProvisoire(piece("AVOCLI", "VALIDE", "A-1", false)), u"PROVISOIRE");
    TxPreferences::Ecrire(cle, QStringLiteral("Non validé"));
    // Any other text is used as it stands, for invoices and deposits and on the purchase side too.
    EXPECT_EQ(P::MentionProvisoire(piece("FACCLI", "VALIDE", "F-1", false)), u"Non validé");
    EXPECT_EQ(P::MentionProvisoire(piece("ACOCLI", "VALIDE", "AC-1", false)), u"Non validé");
    EXPECT_EQ(P::MentionProvisoire(piece("FACFOU", "VALIDE", "FF-1", false)), u"Non validé");

    // The word goes away once the document is validated, and a delivery note, which is never
    // validated, does not get it.
    EXPECT_EQ(P::MentionProvisoire(piece("FACCLI", "VALIDE", "F-1", true)), QString());
    EXPECT_EQ(P::MentionProvisoire(piece("BLCLI", "VALIDE", "B-1", false)), QString());
    EXPECT_EQ(P::MentionProvisoire(piece("FACCLI", "BROUILLON", "", false)), u"BROUILLON");
    // A number made of spaces counts as no number, so even a quote in state VALIDE is marked as a
    // draft. The preference has no effect on this word.
    EXPECT_EQ(P::MentionProvisoire(piece("DEVCLI", "VALIDE", " ", false)), u"BROUILLON");
    // A deposit is the exception: its draft carries no mention.
    EXPECT_EQ(P::MentionProvisoire(piece("ACOCLI", "BROUILLON", "", false)), QString());

    // Cancelled at zero, even once the cancellation validated it.
    TxPieceVente annulee = piece("FACCLI", "VALIDE", "F-2", true);
    annulee.Suivi = QStringLiteral(" annule ");
    EXPECT_EQ(P::MentionProvisoire(annulee), QString()); // its lines still count
    annulee.Lignes.clear();
    // Totals are stored on the document, so they must be computed again once the lines are gone;
    // until then they would keep the old amount.
    annulee.CalculerTotaux();
    EXPECT_EQ(P::MentionProvisoire(annulee), u"ANNULÉE - NÉANT");
}
