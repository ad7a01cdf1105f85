#pragma once
// The list of the assistant's exchanges, newest first, and one exchange in
// full in a read-only dialog. Nothing is deleted from it: the count of
// questions rests on this journal.
#include "ui/lists/Fichier.h"

#include <cstdint>

namespace zov {

class TxVueHistoriqueAssistant : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueHistoriqueAssistant(QWidget* parent = nullptr);

    // Public for the tests: the toolbar's actions.
    bool ExecuterAction(const QString& cle) override;
    // The dialog of one exchange; an unknown id shows nothing.
    static void MontrerEchange(int64_t id);
    // The dialog's text (CR LF line breaks), empty for an unknown id.
    static QString TexteEchange(int64_t id);

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("VOIR")};
    }
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_ECHANGE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override;
};

} // namespace zov
