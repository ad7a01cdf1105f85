#pragma once
// The list of a reference table described once: its SQL, columns, sort,
// colour rules and greyed rows, its key, and the data service that refuses
// or deletes a code. A list
// built on TxVueListeReference answers from its description alone; what is
// its own stays an ordinary override.
#include "data/lists/Source.h"
#include "ui/lists/Fichier.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxColonneReference {
    QString Nom, Titre;
    TxTypeColonne Type = tcTexte;
    int Largeur = 100;
    bool Protegee = false;
    bool Visible = true;
};

// A row greyed when the text shown in Colonne is Valeur; only that cell
// when Cellule.
struct TxGrisageReference {
    QString Colonne, Valeur;
    bool Cellule = false;
};

// What the list and the form of a reference table ask of the data.
struct TxServiceReference {
    // The refusal of a code carried elsewhere, empty when it may go.
    std::function<QString(const QString&)> Refus = {};
    std::function<void(const QString&)> Supprimer = {};
    std::function<bool(const QString&)> Existe = {};
    QString Liste = {}; // pick list emptied after a write
};

// A yes/no column in the dossier's words (« Oui », « Non »), as the lists show
// it and as a grey rule on « Non » reads it: CASE WHEN condition THEN … END.
QString CasOuiNon(const QString& condition);

// Described by designated initializers: a member left out keeps its default.
struct TxListeReference {
    QString Titre = {}, CleFiche = {}, ChampCle = QStringLiteral("CODE");
    QString Singulier = {}, Pluriel = {};
    bool Feminin = false;
    std::function<QString()> Sql = {};
    // A lighter SELECT of the keys and the light columns, when Sql carries
    // costly ones (see TxSourceListe::SqlCles); none by default.
    std::function<QString()> SqlCles = {};
    QStringList ColonnesLegeres = {};
    QVector<TxColonneReference> Colonnes = {};
    QVector<TxTriListe> Tri = {}; // empty: the layout's own
    QVector<TxGrisageReference> Grisages = {};
    // Colour rules of its own, laid before the greyed rows.
    std::function<void(TxListeReglesCouleur&)> Regles = {};
    int ColonnesFigees = 0; // frozen columns the standard layout keeps, when more than none
    QString Zones = {};     // the place whose extra fields follow the columns
    TxServiceReference Service = {};
    // A failed delete is shown by the delete itself; otherwise by the list.
    bool AlerterEchec = true;
    // Row keys arrive trimmed from the source: this keeps a row without one
    // from deleting anything, and trims a key given otherwise.
    bool CleRognee = false;
};

// The refusal of a code that records carry: texte(n) for the n records
// nombre counts, none when nothing carries it.
std::function<QString(const QString&)> RefusSiPorte(std::function<int32_t(const QString&)> nombre,
                                                    std::function<QString(int32_t)> texte);

// Empties the pick lists the service names.
void ViderListesReference(const TxServiceReference& service);

// The rule that greys the row, or the cell, the description names.
void AjouterGrisage(TxListeReglesCouleur& regles, const TxGrisageReference& grisage);

// The delete of a code through its service: a refusal is told by Alerter;
// a failure is shown after echec (« La suppression de … n'a pas abouti »)
// when echec is given, otherwise it goes to the caller.
bool SupprimerReference(const TxServiceReference& service, const QString& code, const QString& echec);
// False, once the refusal is told, when the service refuses to delete that
// code: the refusal comes before the question, never after. objet names the
// record in the box of a failed reading (« la banque BQ1 »).
bool RefusAvantSuppression(const TxServiceReference& service, const QString& code, const TxObjet& objet);

class TxVueListeReference : public TxVueFichier {
    Q_OBJECT
public:
    TxVueListeReference(TxListeReference description, QWidget* parent = nullptr);
    const TxListeReference& Description() const { return FD; }
    // The key a row opens and deletes by: the source's own, ChampCle.
    using TxVueFichier::CleDeLigne;

protected:
    QString SqlListe() override { return FD.Sql(); }
    QString SqlCles() override { return FD.SqlCles ? FD.SqlCles() : QString(); }
    QStringList ColonnesLegeres() override { return FD.ColonnesLegeres; }
    QString ChampCle() override { return FD.ChampCle; }
    QString CleFiche() override { return FD.CleFiche; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override { return FD.Singulier; }
    QString NomPluriel() override { return FD.Pluriel; }
    bool Feminin() override { return FD.Feminin; }
    bool SupprimerCle(const QString& cle) override;
    bool ConfirmerSuppression(int ligne) override;

private:
    const TxListeReference FD;
};

} // namespace zov
