#pragma once
// The consent dialog (an administrator reads what the assistant sends and
// to whom, accepts in the company's name and confirms with a code received
// by e-mail) and the switch-off dialog. The code requests run on a worker
// thread; an answer that comes back after its dialog closed is dropped.
#include "maintenance/CodesCourriel.h"

#include <QObject>
#include <QString>

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Memo;

class TxAccordCtl : public QObject {
    Q_OBJECT
public:
    explicit TxAccordCtl(TxFenetreDialogue* form);
    ~TxAccordCtl() override;

    void CodeClic();
    void ActiverClic();
    void MajBoutons();
    QString CourrielSaisi() const;
    QString CodeSaisi() const;
    void PoserEtat(const QString& texte, bool probleme);
    void MontrerRefus(const TxReponseCode& reponse);

    TxFenetreDialogue* FForm = nullptr;
    TZov_Memo* FTexte = nullptr;
    TZov_Case* FCase = nullptr;
    TZov_Champ* FCourriel = nullptr;
    TZov_Bouton* FBtCode = nullptr;
    TZov_Champ* FCode = nullptr;
    TZov_Etiquette* FEtat = nullptr;
    TZov_Bouton* FBtActiver = nullptr;
    QString FCourrielCode;
    bool FEnCours = false;
    QString FSociete;

private:
    void CodeRecu(const TxReponseCode& r, const QString& adresse);
    void VerificationRecue(const TxReponseCode& r, const QString& adresse, const QString& texte);
};

// The controller of the consent dialog that is open, or nullptr.
TxAccordCtl* AccordOuvert();
// The consent dialog built (its controller is a child of the form); the
// caller shows and frees it.
TxFenetreDialogue* CreerFenetreAccord();
QString CourrielParDefaut();
// True when a consent was recorded.
bool xActiverAssistant();
// True when the assistant was switched off.
bool xCouperAssistant();

} // namespace zov
