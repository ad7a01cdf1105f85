#pragma once
// The event log: the audit journal as a list, newest first and opened on
// the last twelve months; deletions and refused connections in red; a row
// opens the whole event in a box. It only reads the journal.
#include "core/Journal.h"
#include "data/lists/Modele.h"
#include "ui/lists/Fichier.h"

#include <QVector>

#include <functional>

namespace zov {

// Every key of the navigation tree with its path (« Tiers  /  Clients »),
// by which the journal names a right; absent, the key shows. The shell
// fills it.
inline std::function<QVector<TxCodeLibelle>()> SurCheminsEcrans;

class TxVueJournal : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueJournal(QWidget* parent = nullptr);

    // The box's text for an event (CR LF line breaks).
    static QString TexteEvenement(const TxEvenementJournal& e);
    // The record's name as a person reads it: a document's kind in words
    // (« Facture FA-000007 », not « FACCLI FA-000007 »), a workshop state,
    // a setting, a right, a counter or any other code of the software by
    // its label; a name the journal does not know as stored.
    static QString SqlNomFiche();
    void OuvrirSansFiche(int ligne) override;

protected:
    QString SqlListe() override;
    // The keys come from the journal alone, newest first along its
    // descending index: the first page costs the same whatever its length.
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_JOURNAL"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
};

// A rule of the layout that colours the whole row's text when the column
// shows exactly that value (the logs' failures in the danger colour).
void AjouterRegleLigne(TxDispositionListe* disposition, const QString& colonne, const QString& valeur, TColor texte);

} // namespace zov
