#pragma once
// The one dialog through which the program sends an e-mail: recipients,
// subject and text checked and edited, attachments and account shown. A
// check that refuses (settings, an address) keeps it open with the refusal
// in its status line, everything typed kept; a message that passes leaves
// off the main thread (xEnvoyerCourriels) and the dialog closes: the sends'
// panel tells how it went, and a failed message is taken up again from
// there, everything typed kept.
#include "data/reference/Messagerie.h"
#include "ui/forms/EnvoiCourriels.h"

#include <functional>

class QWidget;

namespace zov {

class TxFenetreDialogue;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Memo;

class TxPiloteCourriel {
public:
    // avis: what to know before it leaves (a provisional document), in the
    // alert colour under the attachments; empty, nothing.
    TxPiloteCourriel(const TxReglagesMessagerie& reglages, const TxCourriel& courriel, const QString& avis = {});
    ~TxPiloteCourriel();
    TxPiloteCourriel(const TxPiloteCourriel&) = delete;
    TxPiloteCourriel& operator=(const TxPiloteCourriel&) = delete;

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Champ* ChA() const { return FChA; }
    TZov_Champ* ChCc() const { return FChCc; }
    TZov_Champ* ChCci() const { return FChCci; }
    TZov_Champ* ChObjet() const { return FChObjet; }
    TZov_Memo* MmTexte() const { return FMmTexte; }
    TZov_Etiquette* EtiCompte() const { return FEtiCompte; }
    TZov_Etiquette* EtiPieces() const { return FEtiPieces; }
    TZov_Etiquette* EtiAvis() const { return FEtiAvis; }
    TZov_Etiquette* EtiStatut() const { return FEtiStatut; }

    // The dialog until a message passes the checks or the person cancels;
    // true once the message is on its way, the message then in courriel.
    bool Executer(TxCourriel& courriel);

private:
    // Puts the first refusal on its field; false then.
    bool VerifierAdresses(TZov_Champ* champ, const QStringList& adresses, bool requis);
    TxReglagesMessagerie FReglages;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Champ *FChA = nullptr, *FChCc = nullptr, *FChCci = nullptr, *FChObjet = nullptr;
    TZov_Memo* FMmTexte = nullptr;
    TZov_Etiquette *FEtiCompte = nullptr, *FEtiPieces = nullptr, *FEtiAvis = nullptr, *FEtiStatut = nullptr;
};

// What follows a message once the server took it or failed (main thread).
using TxApresCourriel = std::function<void(const TxIssueCourriel& issue)>;

// True when the message is on its way (its outcome comes later, to `apres`
// and the sends' panel); false when cancelled, the message then holding
// what was read at the last "Envoyer". A failed message offers « Reprendre
// le message » in the panel: this dialog again, as it was typed.
bool xSaisirCourriel(const TxReglagesMessagerie& reglages, TxCourriel& courriel, QWidget* proprietaire = nullptr,
                     const QString& avis = {}, const TxApresCourriel& apres = {});

} // namespace zov
