#pragma once
// Sample dossiers: a dossier whose company row carries the sample flag
// refuses, in each data unit that creates records, the 31st record of a
// kind.
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace zov {

// A sample dossier just built: its database path and the two accounts'
// passwords, drawn for it and shown once (the caller wipes them after).
struct TxDossierExemple {
    QString Chemin;
    QString MotDePasseAdministrateur;
    QString MotDePasseEmploye;
};

class TxExemple {
public:
    TxExemple() = delete;

    static constexpr int Plafond = 30;

    // The open dossier is a sample (a SOCIETES row has EXEMPLE true; NULL
    // reads false). Kept until the process-wide connection's generation
    // changes; false, cache untouched, when the connection is closed.
    static bool EstExemple();

    // In a sample dossier, raises EZov "Dossier d'exemple : 30 <libellé> au
    // plus. ..." when the rows of the table that meet the condition are 30
    // or more; does nothing elsewhere. The table must be a plain name (it is
    // checked); the condition is SQL written by the program, never typed
    // text: values go in as "?" parameters.
    static void ExigerPlafond(const QString& table, const QString& condition, const QString& libelle,
                              const QVariantList& parametres = {});

    // In a sample dossier, raises EZov with the message as it is given (the
    // caller has translated it); does nothing elsewhere.
    static void InterdireSiExemple(const QString& message);

    // The base code when no folder of that name is under the data root,
    // else the base followed by 2, 3... the first free.
    static QString CodeLibre(const QString& base);

    // In a sample dossier whose "Administrateur" still has to change its
    // first password, the login's hint; else empty. No password is kept
    // anywhere: the hint names the account only.
    static QString IndiceConnexion();

    // Whether the login must have this account choose a new password: the
    // account's mark, except the "Administrateur" of a sample dossier.
    static bool DoitChangerMotDePasse(int32_t id);

    // Builds a sample dossier of that kind ("rivura": the workshop's set)
    // and reports its steps through journal (may be empty); leaves the main
    // connection closed.
    static TxDossierExemple CreerDossier(const QString& code, const QString& nom, const QString& sorte,
                                         const std::function<void(const QString&)>& journal);
};

} // namespace zov
