#pragma once
// The small code-keyed reference tables (geographic sectors, price types,
// civilities): one list over the table and one form, both driven by the
// table's member description (SQL, columns, sort, titles, refusals), so
// that each table is a row of TablesSimples() rather than a pair of classes.
#include "core/Types.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"
#include "ui/lists/ReglesCouleur.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

class TZov_Case;
class TZov_ListeDeroulante;
class TZov_Nombre;

// The fields a simple table may carry; the member says which it shows.
struct TxLigneSimple {
    QString Code, Libelle;
    int32_t Ordre = 0;
    bool Actif = true, Ttc = false;
    QString Parent;
    bool Existant = false;
};

struct TxMembreSimple {
    QString Cle, CleFiche;              // list and form screens
    QString Titre, TitreFiche, Nouveau; // list title, form title, new record's title
    QString Singulier, Pluriel;
    bool Feminin = false;
    QString Table;
    int LongueurCode = 8, LongueurLibelle = 40;
    bool AvecOrdre = false, AvecActif = false, AvecTtc = false, AvecParent = false;
    // The list: its SELECT, columns and the rows it greys besides the inactive ones.
    QString Sql;
    QVector<TxColonneReference> Colonnes;
    QVector<TxGrisageReference> Grisages;
    // The families that may become the parent of the edited one.
    std::function<QVector<TxCodeLibelle>(const QString&)> Parents;
    QString Liste;                  // pick list emptied after a change
    QString RefusUn, RefusPlusieurs; // delete refusal when in use (%d)
    QString ConseilListe;            // added to the list's refusal
    std::function<TxLigneSimple(const QString&)> Lire;
    std::function<void(TxLigneSimple&)> Enregistrer;
    std::function<bool(const QString&)> Existe;
    std::function<int32_t(const QString&)> NbUtilisations;
    std::function<void(const QString&)> Supprimer;
};

// The members, in their navigation order.
const QVector<TxMembreSimple>& TablesSimples();
const TxMembreSimple* MembreSimple(const QString& cleListeOuFiche);

// The refusal of a code in use, with the list's advice when asked from it;
// empty when nothing uses it.
QString MotifNonSuppressionSimple(const TxMembreSimple& m, const QString& code, bool depuisListe = false);

class TxVueTableSimple : public TxVueListeReference {
    Q_OBJECT
public:
    TxVueTableSimple(const TxMembreSimple& membre, QWidget* parent = nullptr);
    const TxMembreSimple& Membre() const { return FM; }

private:
    const TxMembreSimple& FM;
};

class TxVueFicheSimple : public TxVueFicheReference {
    Q_OBJECT
public:
    TxVueFicheSimple(const TxMembreSimple& membre, QWidget* parent = nullptr);
    const TxMembreSimple& Membre() const { return FM; }
    const TxLigneSimple& Ligne() const { return FL; }
    TZov_Nombre* NbOrdre() const { return FNbOrdre; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Case* CbTtc() const { return FCbTtc; }
    TZov_ListeDeroulante* LdParent() const { return FLdParent; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    TxIdentiteReference Identite() override;
    QString SousTitreFiche() override;

private:
    void Afficher();
    void Lire(TxLigneSimple& l) const;

    const TxMembreSimple& FM;
    TxLigneSimple FL;
    TZov_Nombre* FNbOrdre = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Case* FCbTtc = nullptr;
    TZov_ListeDeroulante* FLdParent = nullptr;
};

// The list and the form of the member of rank N, as the registry makes them.
template <int N>
class TxListeMembre : public TxVueTableSimple {
public:
    explicit TxListeMembre(QWidget* parent = nullptr) : TxVueTableSimple(TablesSimples()[N], parent) {}
};

template <int N>
class TxFicheMembre : public TxVueFicheSimple {
public:
    explicit TxFicheMembre(QWidget* parent = nullptr) : TxVueFicheSimple(TablesSimples()[N], parent) {}
};

} // namespace zov
