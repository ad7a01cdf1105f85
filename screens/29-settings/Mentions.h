#pragma once
// The legal mentions: their list ("PARAM.MENTIONS", shown inside the company
// form) and the form of one mention ("PARAM.MENTIONS.FICHE"). The mentions
// the program lays keep their group and condition and are never deleted;
// the two computed ones take their text from the company record.
#include "data/reference/Mentions.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Memo;
class TZov_Nombre;

// The warning of a refused deletion of a program-laid mention.
QString RefusMentionSysteme();
QString LibelleGroupeMention(const QString& code);
QString LibelleQuandMention(const QString& code);

class TxVueMentions : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueMentions(QWidget* parent = nullptr);

protected:
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheMention : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheMention(QWidget* parent = nullptr);

    const TxMention& Mention() const { return FM; }
    TZov_ListeDeroulante* LsGroupe() const { return FLsGroupe; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_ListeDeroulante* LsQuand() const { return FLsQuand; }
    TZov_Champ* ChObjet() const { return FChObjet; }
    TZov_Champ* ChCodeNote() const { return FChCodeNote; }
    TZov_Memo* MmTexte() const { return FMmTexte; }
    TZov_Case* CbInclure() const { return FCbInclure; }
    TZov_Etiquette* EtiCalculee() const { return FEtiCalculee; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    // A mention has no code: its object alone names it.
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    TZov_ListeDeroulante* FLsGroupe = nullptr;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Champ *FChObjet = nullptr, *FChCodeNote = nullptr;
    TZov_ListeDeroulante* FLsQuand = nullptr;
    TZov_Case* FCbInclure = nullptr;
    TZov_Memo* FMmTexte = nullptr;
    TZov_Etiquette* FEtiCalculee = nullptr;
    TxMention FM;
};

} // namespace zov
