#pragma once
// The due roadworthiness inspections "VEHICULES.CONTROLES" over
// V_CONTROLES_TECHNIQUES, soonest first, overdue ones in the danger colour:
// open the vehicle, mail its holder a reminder, or note that the holders of
// the selection were told; each reminder is recorded against the current due
// date. Nothing is created or deleted here.
#include "ui/lists/Fichier.h"

#include <QDate>
#include <QVector>

namespace zov {

struct TxLigneControle {
    int32_t IdVehicule = 0;
    QString Immatriculation;
    QString Vehicule; // make and model
    QString Client;
    QString Courriel;
    QDate Echeance;
    QString Attendu; // "CV", "POL", else the periodic visit
};

// The reminder's subject and text; the signature, when not empty, ends it.
void TexteRelanceControle(const TxLigneControle& ligne, const QString& signature, QString& objet, QString& texte);

class TxVueControlesTechniques : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueControlesTechniques(QWidget* parent = nullptr);

    static bool LireLigne(int32_t id, TxLigneControle& ligne);
    void OuvrirVehicule();
    void EnvoyerRelance();
    void NoterRelances();

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_VEHICULE"); }
    QString CleFiche() override { return QStringLiteral("VEHICULES.FICHIER.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    bool AvecFiche() override { return false; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString&) override { return false; }
};

} // namespace zov
