/*
 * Validates stored documents, reopens transferred quotes and decides which mention a document
 * prints. The two writing functions work on an id: inside a transaction they reread the stored
 * state and kind, refuse what does not qualify, then update the row. The two reading functions
 * work on a document in memory and write nothing; the notice takes its wording from the printed
 * mention, so both follow the same rules.
 */
#include "data/documents/FigeagePiece.h"

#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/documents/SuiviPiece.h"

namespace zov::TxPiecesVente {

namespace {

// Compares without regard to case or surrounding blanks; the code must be plain Latin-1 text.
bool Egal(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// A document cancelled down to nothing: it prints as such, never as provisional.
bool AnnuleeANeant(const TxPieceVente& piece)
{
    // All four conditions count: a cancelled document that still has an article line or a total
    // other than zero is treated like any other.
    return piece.Existant && Egal(piece.Suivi, "ANNULE") && piece.NbLignesArticle() == 0 && piece.TotalTtc.EstNul();
}

[[noreturn]] void Refuser(const char* texte, const QVariantList& valeurs = {})
{
    const QString t = Traduire(QString::fromUtf8(texte));
    throw EZov(valeurs.isEmpty() ? t : Format(t, valeurs));
}

// State and kind of the stored row, read under the transaction; refuses a
// missing document, then applies the owner rule.
void LireEtat(qint64 idPiece, QString& etat, QString& type, bool* validee = nullptr)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ETAT, TYPE_PIECE, VALIDEE_LE FROM ") + TableDeId(idPiece)
                                 + QStringLiteral(" WHERE ID_PIECE = ?"));
    q->Lier(0, idPiece);
    // Cleared first because an empty state is the sign, tested below, that no row was found.
    etat.clear();
    if (q->Ouvrir()) {
        etat = Rogner(q->Champ("ETAT").Texte());
        type = Rogner(q->Champ("TYPE_PIECE").Texte());
        // Optional: Rouvrir passes no pointer, as the validation date plays no part in its rule.
        if (validee)
            *validee = !q->Champ("VALIDEE_LE").EstNull();
    }
    if (etat.isEmpty())
        Refuser("Ce document n'existe plus.");
    ExigerProprietaire(idPiece);
}

} // namespace

// The refusals run from the kind to the draft state to the validation date, so the user reads the
// most basic reason first. Nothing is written until they have all passed.
void Figer(qint64 idPiece)
{
    Connexion().DansTransaction([&] {
        QString etat, type;
        bool validee = false;
        LireEtat(idPiece, etat, type, &validee);
        // Brings the kind to its sales equivalent, so one comparison serves both sides; the
        // messages still name the document's own kind.
        const QString vente = TypeEquivalentVente(type);
        if (vente == QLatin1String("DEVCLI") || vente == QLatin1String("CDECLI"))
            Refuser("%s ne se valide pas : il se transfère.", {LibelleType(type)});
        if (vente == QLatin1String("BLCLI") || vente == QLatin1String("BRCLI"))
            Refuser("%s ne se valide pas : il se modifie tant que rien n'en est issu, et le document qui le prend le "
                    "fige.",
                    {LibelleType(type)});
        if (etat == QLatin1String("BROUILLON"))
            Refuser("Un brouillon ne se valide pas : Enregistrer lui donne d'abord son numéro.");
        if (validee)
            Refuser("Ce document est déjà validé.");
        // A named object, so it lives until the end of the block and covers the update below. As
        // an unnamed temporary it would be gone before the update ran.
        const TxDroitEnVigueur droit(CleDroits(type), dValider);
        // Another workstation may have validated it since the read: its date stays.
        const int n = Connexion().Executer(
            QStringLiteral("UPDATE ") + TableDeId(idPiece)
                + QStringLiteral(" SET VALIDEE_LE = CURRENT_TIMESTAMP, "
                                 "ID_VALIDEE_PAR = CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
                                 "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ? "
                                 "AND VALIDEE_LE IS NULL"),
            {idPiece});
        // The row was there a moment ago, so no row touched means that its validation date was
        // filled in the meantime.
        if (n == 0)
            Refuser("Ce document est déjà validé.");
    });
}

// Sets the state back and leaves the validation date and the links to other documents as they are.
void Rouvrir(qint64 idPiece)
{
    Connexion().DansTransaction([&] {
        QString etat, type;
        LireEtat(idPiece, etat, type);
        if (etat != QLatin1String("TRANSFORME") || TypeEquivalentVente(type) != QLatin1String("DEVCLI"))
            Refuser("Seul un devis transféré se rouvre : un autre document transféré reste figé (D307).");
        Connexion().Executer(QStringLiteral("UPDATE ") + TableDeId(idPiece)
                                 + QStringLiteral(" SET ETAT = 'VALIDE', MODIFIE_LE = CURRENT_TIMESTAMP, "
                                                  "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ?"),
                             {idPiece});
    });
}

// The order of the tests decides. A draft or unnumbered document comes first, then kinds outside
// invoicing, then the cancelled-to-nothing case, which must precede the provisional test because
// such a document may not be validated either.
QString MentionProvisoire(const TxPieceVente& piece)
{
    // An unsaved or draft deposit prints no mention, unlike the other drafts.
    if (piece.EstBrouillon() || Rogner(piece.Numero).isEmpty())
        return piece.EstAcompte() ? QString() : Traduire(QStringLiteral("BROUILLON"));
    if (piece.HorsFacturation())
        return {};
    if (AnnuleeANeant(piece))
        return Traduire(QStringLiteral("ANNULÉE - NÉANT"));
    if (!piece.EstValidee()) {
        // The stored word is printed as it stands: it is the user's choice.
        const QString mot = Rogner(TxPreferences::Lire(QStringLiteral("VENTES.MENTION_PROVISOIRE"),
                                                       QStringLiteral("PROVISOIRE")));
        // A blank setting or "AUCUNE" falls back to the standard word, so the setting can change
        // the mention but not remove it.
        if (mot.isEmpty() || Egal(mot, "AUCUNE"))
            return QStringLiteral("PROVISOIRE");
        return mot;
    }
    return {};
}

QString AvisProvisoire(const TxPieceVente& piece)
{
    // Drafts, documents outside the provisional regime, validated ones and those cancelled to
    // nothing have no notice, even where MentionProvisoire would return a word for them.
    if (piece.EstBrouillon() || Rogner(piece.Numero).isEmpty() || !piece.RegimeProvisoire() || piece.EstValidee()
        || AnnuleeANeant(piece))
        return {};
    const QString mention = MentionProvisoire(piece);
    if (mention.isEmpty())
        return {};
    // Two whole sentences rather than a swapped pronoun, so that each can be translated on its
    // own.
    return Format(Traduire(EstFeminin(piece.TypePiece) ? QStringLiteral("%s est encore provisoire : elle part avec la mention « %s ».")
                                                       : QStringLiteral("%s est encore provisoire : il part avec la mention « %s ».")),
                  {piece.NumeroAffiche(), mention});
}

} // namespace zov::TxPiecesVente
