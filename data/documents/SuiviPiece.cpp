/*
 * Turns follow-up codes into labels and transfer blocks by looking them up in ETATS_SUIVI, and
 * decides who may touch a stored document. ExigerProprietaire reads the owner and kind from the
 * database, has UtilisateurPeutAgir judge them, and throws a translated message on refusal.
 * Nothing here writes, so a caller has to run the check before its own changes.
 */
#include "data/documents/SuiviPiece.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/documents/Ventes.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"

namespace zov::TxPiecesVente {

QString LibelleSuivi(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return {};
    // The list is matched without regard to case; the query further down covers a code the list
    // lacks, and binds it as typed.
    for (const auto& e : TxReferences::EtatsSuivi())
        if (QString::compare(Rogner(e.Code), c, Qt::CaseInsensitive) == 0)
            return e.Libelle;
    auto q = Connexion().Requete(QStringLiteral("SELECT LIBELLE FROM ETATS_SUIVI WHERE CODE = ?"));
    q->Lier(0, c);
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return c;
    return Rogner(q->Champ(0).Texte());
}

bool SuiviBloqueTransfert(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT 1 FROM ETATS_SUIVI WHERE CODE = ? AND BLOQUE_TRANSFERT = TRUE"), {c}, 0) == 1;
}

bool UtilisateurPeutAgir(int32_t idUtilisateur, const QString& typePiece)
{
    // With no open session, or an owner id of 0 or less, nobody is refused. Otherwise another
    // user's document needs the dTous right on its kind.
    if (!Session().EstOuverte() || idUtilisateur <= 0 || idUtilisateur == Session().Utilisateur().Id)
        return true;
    return Session().A(CleDroits(typePiece), dTous);
}

void ExigerProprietaire(qint64 idPiece)
{
    if (!Session().EstOuverte() || idPiece <= 0)
        return;
    auto q = Connexion().Requete(QStringLiteral("SELECT P.ID_UTILISATEUR, P.TYPE_PIECE, COALESCE(P.NUMERO, '') AS NUMERO, "
                                                "COALESCE(U.NOM, U.CODE, '') AS NOM_UTILISATEUR FROM ")
                                 + TableDeId(idPiece)
                                 + QStringLiteral(" P LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = P.ID_UTILISATEUR "
                                                  "WHERE P.ID_PIECE = ?"));
    q->Lier(0, idPiece);
    // A missing row passes silently, so the caller must test existence itself, as
    // SupprimerProvisoire does.
    if (!q->Ouvrir())
        return;
    const int32_t proprietaire = q->Champ("ID_UTILISATEUR").Entier();
    const QString type = Rogner(q->Champ("TYPE_PIECE").Texte());
    if (UtilisateurPeutAgir(proprietaire, type))
        return;
    const QString nom = Rogner(q->Champ("NOM_UTILISATEUR").Texte());
    if (type == QLatin1String("DEVCLI"))
        throw EZovDroitRefuse(
            Traduire(QStringLiteral("Ce devis est celui de %s : le modifier ou le supprimer demande le droit de gérer "
                                    "tous les devis."))
                .replace(QLatin1String("%s"), nom));
    QString m = Traduire(QStringLiteral("%s %s est celui de %s : le modifier ou le supprimer demande le droit de gérer "
                                        "tous les documents de ce type."));
    // Values fill the placeholders from left to right, so a translation must keep the order kind,
    // number, owner. With a 7-character label, the first %s at 0 is replaced and the search
    // resumes at 7, finding the next one at 8.
    qsizetype depuis = 0;
    for (const QString& v : {LibelleType(type), Rogner(q->Champ("NUMERO").Texte()), nom}) {
        const qsizetype i = m.indexOf(QLatin1String("%s"), depuis);
        if (i < 0)
            break;
        m.replace(i, 2, v);
        depuis = i + v.size(); // a value never takes the next placeholder
    }
    throw EZovDroitRefuse(m);
}

} // namespace zov::TxPiecesVente
