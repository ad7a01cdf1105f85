#pragma once
// The small dialogs of passwords: the generic password dialog and its three
// uses (one's own change, the choice forced at login, an administrator's
// reset), the dossier's minimum length, and the recovery of a lost
// administrator password with a code signed by the support. The rules and
// the storage are TxUtilisateurs'; these collect the input and retry until
// it is accepted or the user cancels.
//
// Qt forms: the mail link is QDesktopServices::openUrl of a "mailto:" whose
// query is percent-encoded (a blank is %20).
#include "core/Utilisateurs.h"

#include <QString>

#include <functional>

namespace zov {

class TxFenetreDialogue;
class TZov_ListeDeroulante;
class TZov_Memo;

// The work the password dialog hands the input to once its own checks
// pass: the error text, empty when done. erreurActuel: the error is about
// the current password; fermer: the dialog closes without success.
using TxTravailMotDePasse =
    std::function<QString(const QString& actuel, const QString& nouveau, bool option, bool& erreurActuel, bool& fermer)>;

bool DialogueMotDePasse(const QString& titre, const QString& explication, bool avecActuel, const QString& libelleCase,
                        bool cocheCase, const QString& interdit, int longueurMin, const TxTravailMotDePasse& travail);

bool xChangerMonMotDePasse();
bool xImposerNouveauMotDePasse(int32_t id, const QString& nom, const QString& actuel);
// The first administrator of a new dossier chooses the password of his account.
bool xChoisirPremierMotDePasse(int32_t id, const QString& actuel);
// The name of an account that has none yet, asked with its reason; false
// when cancelled or left empty.
bool xDemanderNomCompte(QString& nom);
bool xReinitialiserMotDePasse(const TxFicheUtilisateur& fiche);

bool xReglerRegleMdp();
// The caller frees it.
TxFenetreDialogue* DialogueRegleMdp(TZov_ListeDeroulante*& liste);

bool xDebloquerAdministrateur(const QString& compte);
QString TexteDemandeSupport(const TxDemandeDeblocage& demande);
// The caller frees it.
TxFenetreDialogue* DialogueDeblocage(const TxDemandeDeblocage& demande, TZov_Memo*& code);

// The support's public keys the unlock code is checked against (tests put
// theirs); empty: the program's own.
inline std::function<QVector<TxClePublique>()> SurClesDeblocage;

// The support's e-mail address, a setting of the installation.
QString CourrielSupport();
// "mailto:" to the support with the subject and the request as body.
QString LienCourrielDeblocage(const QString& texte);

} // namespace zov
