#pragma once
// Accounts written straight into a test database, their password stored
// with a low iteration count so that tests needing many of them stay fast
// (the check reads the count back from the row).
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/MotDePasse.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"

namespace zov::test {

inline int32_t CompteDeTest(const QString& code, const QString& motDePasse, bool admin, bool actif = true,
                            int iterations = 1000)
{
    QByteArray sel = GenererSel();
    QByteArray cle = Pbkdf2Sha256(motDePasse, sel, iterations, TailleClePbkdf2);
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM, MDP_CLE, MDP_SEL, MDP_ITERATIONS, MDP_CHANGE_LE, EST_ADMIN, ACTIF) "
                           "VALUES (?, ?, ?, ?, ?, LOCALTIMESTAMP, ?, ?) RETURNING ID_UTILISATEUR"),
            {code, QStringLiteral("Nom ") + code, QString::fromLatin1(cle.toBase64()), QString::fromLatin1(sel.toBase64()),
             iterations, admin, actif},
            0);
    });
    return id;
}

// Opens the process-wide session as that account.
inline void OuvrirSessionDe(int32_t id)
{
    TxUtilisateur u;
    u.Id = id;
    u.Code = Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}, {});
    u.EstAdmin = Connexion().ScalaireEntier(
                     QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ? AND EST_ADMIN"), {id}, 0)
        > 0;
    Session().Ouvrir(u);
}

// Signed in as the program's login does it: the session, its rights and
// options as stored, and the account on the connection, where the
// database reads who writes.
inline void ConnecterCommeLeLogin(int32_t id, const QString& poste)
{
    Session().Fermer();
    OuvrirSessionDe(id);
    Session().DefinirDroits(TxUtilisateurs::LireDroits(id));
    Session().DefinirOptions(TxUtilisateurs::LireOptionsFines(id));
    PoserContexteSession(id, poste);
}

inline int Entier(const QString& sql, const QVariantList& params = {})
{
    return Connexion().ScalaireEntier(sql, params, -1);
}

inline QString Texte(const QString& sql, const QVariantList& params = {})
{
    return Connexion().ScalaireChaine(sql, params, QStringLiteral("<aucun>"));
}

} // namespace zov::test
