#pragma once
// The document binders ("PARAM.CLASSEURS"): their list and their form. A
// binder is keyed by its id; its code is unique, typed in upper case, and
// may change. A binder filed on documents, customers or price exceptions is
// not deleted.
#include "data/reference/TablesReference.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_Case;
class TZov_Champ;

class TxVueClasseurs : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueClasseurs(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_CLASSEUR"); }
    QString CleFiche() override { return QStringLiteral("PARAM.CLASSEURS.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheClasseur : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheClasseur(QWidget* parent = nullptr);
    const TxClasseur& Classeur() const { return FClasseur; }
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Case* CbActif() const { return FCbActif; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    bool Valider() override;
    QString Designation() override;

private:
    TxClasseur FClasseur;
    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr;
    TZov_Case* FCbActif = nullptr;
};

// The refusal of a used binder's delete, from the list or from the form.
QString RefusClasseur(bool depuisListe);

void InstallerClasseurs();

} // namespace zov
