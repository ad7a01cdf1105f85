#pragma once
// Closures and integrity: the monthly and yearly closures of the customer
// payments, the check of the three chains (payments, closures, archives),
// a yearly archive saved to a file exactly as stored, and a saved archive
// file checked against the dossier and a fingerprint kept outside it.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueClotures : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueClotures(QWidget* parent = nullptr);
    static QString Sql();
    // The verdict of the three chains, one line each; false when one breaks.
    static bool Bilan(QStringList& lignes);
    void ClicVerifier();
    void ClicArchive();
    void ClicVerifierFichier();
    // Writes the archive of a yearly closure to `fichier`; true when saved.
    static bool EnregistrerArchive(qint64 idCloture, const QString& fichier);
    // A saved archive file against the dossier and, when not empty, a
    // fingerprint kept outside it; shows the verdict, true when it holds.
    static bool VerifierFichier(const QString& fichier, const QString& empreinteGardee);

protected:
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_CLOTURE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    void OuvrirSansFiche(int) override { ClicArchive(); }
};

} // namespace zov
