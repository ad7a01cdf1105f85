#pragma once
// Closures and integrity: the monthly and yearly closures of the customer
// payments, the last closure's head that left with an accounting transfer,
// the check of the three chains (payments, closures, archives) and of the
// guards that keep them, a yearly archive saved to a file exactly as stored,
// and any file the accountant received (a journal, the closures file, an
// archive) checked against the dossier, an archive also against a
// fingerprint kept outside it.
#include "ui/lists/Fichier.h"

namespace zov {

class TZov_Etiquette;

class TxVueClotures : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueClotures(QWidget* parent = nullptr);
    void Activer() override;
    static QString Sql();
    // The verdict of the three chains and of their guards, one line each;
    // false when one breaks.
    static bool Bilan(QStringList& lignes);
    // Where the closures' heads stand against the accounting transfers.
    static QString TexteTete();
    void ClicVerifier();
    void ClicArchive();
    void ClicVerifierFichier();
    // Writes the archive of a yearly closure to `fichier`; true when saved.
    static bool EnregistrerArchive(qint64 idCloture, const QString& fichier);
    // A file of a transfer against the dossier and, for an archive, a
    // fingerprint kept outside it when not empty; shows the verdict, true
    // when it holds.
    static bool VerifierFichier(const QString& fichier, const QString& empreinteGardee);
    TZov_Etiquette* EtiTete() const { return FEtiTete; }

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("ARCHIVE")};
    }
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
    int HauteurEntete() override { return 40; }
    void PlacerEntete(const QRect& rect) override;

private:
    TZov_Etiquette* FEtiTete = nullptr;
};

} // namespace zov
