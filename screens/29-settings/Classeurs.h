#pragma once
// The document binders ("PARAM.CLASSEURS"): their list and their form. A
// binder is keyed by its id; its code is unique, typed in upper case, and
// may change. A binder filed on documents, customers or price exceptions is
// not deleted.
#include "data/reference/TablesReference.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

namespace zov {

class TZov_Case;

class TxVueClasseurs : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueClasseurs(QWidget* parent = nullptr);

protected:
    bool SupprimerCle(const QString& cle) override;
};

class TxVueFicheClasseur : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheClasseur(QWidget* parent = nullptr);
    const TxClasseur& Classeur() const { return FClasseur; }
    TZov_Case* CbActif() const { return FCbActif; }

protected:
    void Charger(const QString& cle) override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    bool EstNouvelle(const QString& cle) override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;
    bool Valider() override;

private:
    TxClasseur FClasseur;
    TZov_Case* FCbActif = nullptr;
};

// The refusal of a used binder's delete, from the list or from the form.
QString RefusClasseur(bool depuisListe);

} // namespace zov
