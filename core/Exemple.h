#pragma once
// Sample dossiers: a dossier whose company row carries the sample flag
// refuses, in each data unit that creates records, the 31st record of a
// kind.
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace zov {

// What a sample build hands back: the new database's path and the two
// accounts' passwords, shown once by the caller and then wiped.
struct TxDossierExemple {
    QString Chemin;
    QString MotDePasseAdministrateur;
    QString MotDePasseEmploye;

    // Overwrites the passwords' characters, then empties them.
    void Effacer();
};

// One line of a sample build's log (may be empty: no log).
using TxJournalExemple = std::function<void(const QString&)>;
using TxConstructeurExemple =
    std::function<TxDossierExemple(const QString& code, const QString& nom, const QString& jeu, const TxJournalExemple& journal)>;

class TxExemple {
public:
    TxExemple() = delete;

    static constexpr int Plafond = 30;

    // The open dossier is a sample (a SOCIETES row has EXEMPLE true; NULL
    // reads false). Kept until the process-wide connection's generation
    // changes; false, cache untouched, when the connection is closed.
    static bool EstExemple();
    // The account whose password a sample dossier's login never asks to
    // change (« Administrateur »); empty in any other dossier.
    static QString CompteSansChangementImpose();

    // In a sample dossier, raises EZov "Dossier d'exemple : 30 <libellé> au
    // plus. ..." when the rows of the table that meet the condition are 30
    // or more; does nothing elsewhere. The table must be a plain name (it is
    // checked); the condition is SQL written by the program, never typed
    // text: values go in as "?" parameters.
    // Inside a transaction, the count holds the sample's company row until
    // the transaction ends, so two saves never both take the last place;
    // a row held elsewhere is asked again for a few seconds, then refused.
    static void ExigerPlafond(const QString& table, const QString& condition, const QString& libelle,
                              const QVariantList& parametres = {});
    // How long a row held elsewhere is asked again (tests shorten it; below
    // 0, the default).
    static void DefinirAttentePlafond(int ms);

    // In a sample dossier, raises EZov with the message as it is given (the
    // caller has translated it); does nothing elsewhere.
    static void InterdireSiExemple(const QString& message);

    // Sets (or clears) the sample flag on every company row, then forgets
    // the cached answer so that the next EstExemple reads the database.
    static void Marquer(bool exemple);

    // Builds a sample dossier from a sample set (a set name or a file
    // path) and leaves the main connection closed. The builder lives above
    // core: the program installs it at start-up; without one, a French
    // EZov says that sample dossiers are not available.
    static TxDossierExemple CreerDossier(const QString& code, const QString& nom, const QString& jeu,
                                         const TxJournalExemple& journal = {});
    static void InstallerConstructeur(TxConstructeurExemple constructeur);

    // The base code when no folder of that name is under the data root,
    // else the base followed by 2, 3... the first free.
    static QString CodeLibre(const QString& base);

    // In a sample dossier whose "Administrateur" still has to change its
    // first password, the login's hint; else empty. No password is kept
    // anywhere: the hint names the account only. Given the code typed, an
    // account locked after wrong passwords is told its own remedy instead
    // (wait, or an administrator unlocks it), in any sample dossier.
    static QString IndiceConnexion(const QString& code = {});

    // Whether the login must have this account choose a new password: the
    // account's mark, except the "Administrateur" of a sample dossier.
    static bool DoitChangerMotDePasse(int32_t id);
};

} // namespace zov
