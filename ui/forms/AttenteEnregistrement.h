#pragma once
// The wait of a window whose save lost its answer (EValidationIncertaine):
// the one path of the record forms, the document editor, the payment dialog
// and every dialog that numbers or moves something. The window draws one
// key per save (Cle) and gives it to the data layer, which writes it in the
// saved row; the answer lost, the key named by the exception is kept, the
// window's typing frozen, and nothing is saved again before the key has been
// looked up: at the server's return (asked again each second, 30 s, while
// the server cannot tell yet) and at the next press of the save. Found, the
// window shows the save that landed (OnAbouti); absent, it gets its typing
// back (OnPasAbouti). A lost answer of a save that wrote no key cannot be
// looked up: nothing waits, and the person is asked to look before saving
// again (TexteValidationIncertaine).
#include "core/EnregistrementIncertain.h"
#include "core/Objet.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zov {

// The typing of a window made read-only (fields, boxes, tables, sheets)
// and given back; what was read-only already stays so when it thaws. The
// mark names the freeze: a form's consultation and a save's wait each thaw
// only what they froze.
void FigerSaisie(QWidget* conteneur, const char* marque = "ZovFige");
void DefigerSaisie(QWidget* conteneur, const char* marque = "ZovFige");

// What a waiting save turned out to be at the server's return: landed (as
// objet when given), or not, the typing kept; boite: said in a box (a full
// stop), else in a form's strip.
QString TexteIssueEnregistrement(bool abouti, const TxObjet& objet = {}, bool boite = true);

class TxFenetreDialogue;

class TxAttenteEnregistrement : public QObject {
    Q_OBJECT
public:
    // fenetre: what freezes while a save waits; it also owns the helper.
    explicit TxAttenteEnregistrement(QWidget* fenetre);
    ~TxAttenteEnregistrement() override;

    // The key of the window's save: drawn once, kept until that save is
    // known to have landed or not.
    QString Cle();
    // A save whose answer was lost waits for its key to be looked up.
    bool Active() const { return FEchec.has_value(); }
    const EValidationIncertaine& Echec() const { return *FEchec; }
    // The server came back while it waited: Resoudre asks (the payment
    // dialog closes itself for its loop to do so).
    bool RetourArrive() const { return FRetour; }

    // Runs a save that writes Cle() in its row: landed, the key is given up;
    // its answer lost with a key named, the window waits and freezes; the
    // exception goes on either way.
    void Enregistrer(const std::function<void(const QString& cle)>& enregistrer);
    // A lost answer met by the window's own save path; false (nothing
    // waits) when the exception names no key.
    bool Poser(const EValidationIncertaine& e);
    // Before anything is saved again: true when nothing waits or the save
    // did not land (the typing given back); false when it landed (OnAbouti
    // shown) or the server cannot tell yet (its box shown again).
    bool AvantEnregistrement();
    // Looks the key up. Known: the wait ends, the window thaws and
    // OnAbouti (the row's id) or OnPasAbouti runs.
    TxIssueEnregistrement Resoudre();

    // A dialog whose loop acts on the button it closed with (the payment
    // entry, the bank batches): at the server's return it closes itself with
    // mrRetour, and Choix asks the server before the loop acts.
    static constexpr int mrRetour = 104;
    void FermerAuRetour(QDialog* dialogue);
    // The dialog's closing result (mrRetour when the server came back
    // meanwhile), the waiting save asked first: -1 when the loop shows the
    // dialog again; fini when the save turned out landed (OnAbouti said
    // so). enregistre: the results that save. Closed while it waits, the
    // save is asked once on the way out, so that one that landed is said.
    int Choix(QDialog* dialogue, const std::function<bool(int)>& enregistre, bool& fini);

    // At the server's return while it waits; empty: Resoudre.
    std::function<void()> SurRetour;
    std::function<void(qint64 id)> OnAbouti;
    std::function<void()> OnPasAbouti;

private:
    void Revenir();
    void Figer(bool figer);

    QPointer<QWidget> FFenetre;
    QString FCle;
    std::optional<EValidationIncertaine> FEchec;
    int FJeton = 0;
    int FEssais = 0;
    bool FRetour = false;
    bool FFigee = false;
};

// The wait of a dialog that closes with mrOk once its save is done (a cheque
// deposit, a booked invoice): what the save turned out to be said in a box;
// found landed, its id given to retenir (which names what landed) and the
// dialog closed with mrOk; closed while it waits, the save is asked once on
// the way out.
TxAttenteEnregistrement* AttenteDeDialogue(TxFenetreDialogue* dialogue, std::function<TxObjet(qint64 id)> retenir);

} // namespace zov
