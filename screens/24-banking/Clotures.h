#pragma once
// Closures and integrity: the monthly and yearly closures of the customer
// payments, the last closure's head that left with an accounting transfer,
// the check of the three chains (payments, closures, archives) and of the
// guards that keep them, a yearly archive saved to a file exactly as stored,
// and any file the accountant received (a journal, the closures file, an
// archive) checked against the dossier, an archive also against a
// fingerprint kept outside it.
#include "maintenance/VerificationIntegrite.h"
#include "ui/lists/Fichier.h"

#include <functional>

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;

class TxVueClotures : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueClotures(QWidget* parent = nullptr);
    ~TxVueClotures() override;
    void Activer() override;
    static QString Sql();
    // The checks the verdict is made of, in their order.
    static constexpr int NbEtapesBilan = NbEtapesIntegrite;
    // The verdict of the chains, the guards, the sendings and the purges;
    // false when one breaks. etape, when given, is told each check's rank
    // (1 to NbEtapesBilan) before it runs. Reads through the calling
    // thread's connection: a background task may make it.
    static bool Bilan(QStringList& lignes, const std::function<void(int)>& etape = {});
    // Where the closures' heads stand against the accounting transfers.
    static QString TexteTete();
    // « Vérifier l'intégrité » : the checks run in a background task, the
    // window answering meanwhile; the line under the head says which check
    // runs, « Arrêter » beside it; the verdict's box comes at the end.
    void ClicVerifier();
    void ArreterVerification();
    bool VerificationEnCours() const { return FJetonVerification != 0; }
    TZov_Etiquette* EtiVerification() const { return FEtiVerification; }
    TZov_Bouton* BoutonArreter() const { return FBtArreter; }
    // The line of a check's rank while it runs.
    static QString TexteEtape(int etape);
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
    int HauteurEntete() override;
    void PlacerEntete(const QRect& rect) override;

private:
    // The end of the check's task: the line goes, the verdict or the
    // failure in its box.
    void FinVerification(bool intact, QStringList lignes, const std::exception_ptr& echec);
    // The line under the head: a check's step, or how the last one
    // ended when it was stopped; none once a verdict was shown.
    void MontrerVerification(const QString& texte);
    bool LigneVerification() const;
    TZov_Etiquette* FEtiTete = nullptr;
    TZov_Etiquette* FEtiVerification = nullptr;
    TZov_Bouton* FBtArreter = nullptr;
    int32_t FJetonVerification = 0;
};

} // namespace zov
