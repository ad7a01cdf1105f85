#pragma once
// The list of a reference table described once: its SQL, columns, sort,
// greyed rows and the data service that refuses or deletes a code. A list
// built on TxVueListeReference answers from its description alone; what is
// its own stays an ordinary override.
#include "data/lists/Source.h"
#include "ui/lists/Fichier.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

struct TxColonneReference {
    QString Nom, Titre;
    TxTypeColonne Type = tcTexte;
    int Largeur = 100;
    bool Protegee = false;
    bool Visible = true;
};

// A row greyed when the text shown in Colonne is Valeur.
struct TxGrisageReference {
    QString Colonne, Valeur;
};

// What the list and the form of a reference table ask of the data.
struct TxServiceReference {
    // The refusal of a code carried elsewhere, empty when it may go.
    std::function<QString(const QString&)> Refus;
    std::function<void(const QString&)> Supprimer;
    std::function<bool(const QString&)> Existe;
    QString Liste; // pick list emptied after a write
};

struct TxListeReference {
    QString Titre, CleFiche, ChampCle = QStringLiteral("CODE");
    QString Singulier, Pluriel;
    bool Feminin = false;
    std::function<QString()> Sql;
    QVector<TxColonneReference> Colonnes;
    QVector<TxTriListe> Tri; // empty: the layout's own
    QVector<TxGrisageReference> Grisages;
    TxServiceReference Service;
    // A failed delete is told by Alerter; otherwise the list shows the error.
    bool AlerterEchec = true;
};

// Empties the named pick list, if there is one.
void ViderListeReference(const QString& liste);

// The delete of a code through its service: a refusal is told by Alerter;
// a failure too when alerterEchec, otherwise it goes to the caller.
bool SupprimerReference(const TxServiceReference& service, const QString& code, bool alerterEchec);

class TxVueListeReference : public TxVueFichier {
    Q_OBJECT
public:
    TxVueListeReference(TxListeReference description, QWidget* parent = nullptr);
    const TxListeReference& Description() const { return FD; }

protected:
    QString SqlListe() override { return FD.Sql(); }
    QString ChampCle() override { return FD.ChampCle; }
    QString CleFiche() override { return FD.CleFiche; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override { return FD.Singulier; }
    QString NomPluriel() override { return FD.Pluriel; }
    bool Feminin() override { return FD.Feminin; }
    bool SupprimerCle(const QString& cle) override;

private:
    const TxListeReference FD;
};

} // namespace zov
