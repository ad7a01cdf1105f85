#pragma once
// The saved versions of one parametrage: their list, what changed since the
// one chosen, and going back to it (or recreating a deleted parametrage
// from it).
#include "report/designer/Concepteur.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Dialogues.h"

class QLabel;
class QListWidget;
class QTreeWidget;

namespace zov {

class TZov_Bouton;

class TFVersions : public TxFenetreDialogue {
public:
    // The designer's template: restoring goes through its model.
    static bool Montrer(report::TxConcepteur* concepteur);
    static bool MontrerFichier(const QString& fichier, const QString& dossierModeles);
    static bool MontrerFichier(const QString& fichier, const QString& dossierModeles, QString& fichierFinal);

    QString Titre() const;
    QString TexteDifferences() const;
    QString TexteEtat() const;
    QTreeWidget* Liste() const { return FListe; }
    QListWidget* Differences() const { return FDifferences; }
    TZov_Bouton* Restaurer() const { return FRestaurer; }
    void Choisir(int indice);
    void RestaurerChoisie();

private:
    TFVersions();
    void Preparer(report::TxConcepteur* concepteur, const QString& fichier, const QString& dossier);
    void AfficherTitre();
    void ChargerVersions(const QString& aChoisir);
    void AfficherDifferences();
    void AfficherEtat(const QString& texte, bool erreur);
    int Choisie() const;
    bool Existe() const;

    report::TxConcepteur* FConcepteur = nullptr;
    QString FFichier, FDossierModeles, FLibelle;
    QVector<report::TxVersion> FVersions;
    QVector<TxLigneDifferences> FLignes;
    bool FRestaure = false;
    bool FLecture = false;
    QLabel* FTitre = nullptr;
    QLabel* FChemin = nullptr;
    QTreeWidget* FListe = nullptr;
    QLabel* FLibelleDifferences = nullptr;
    QListWidget* FDifferences = nullptr;
    QLabel* FEtat = nullptr;
    TZov_Bouton* FFermer = nullptr;
    TZov_Bouton* FRestaurer = nullptr;
};

} // namespace zov
