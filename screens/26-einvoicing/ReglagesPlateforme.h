#pragma once
// The dialog that sets how the dossier's invoices leave (by hand, SUPER PDP
// by one-click link or by application secret, a platform of the AFNOR
// interface), links and unlinks the dossier, and tests the connection. The
// company settings screen opens it too, with its own rights key.
#include "einvoice/Accord.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QWidget;

namespace zov {

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_ListeDeroulante;

// cle: the rights key of the calling screen (dModifier demanded). True when
// something was stored: settings saved, the dossier linked or unlinked.
bool xReglerPlateforme(const QString& cle);
QString AidePlateforme(const QString& choix);
// One one-click authorization in the browser, then the link stored.
bool xRelierParAccord(const QString& environnement, bool emissionSeule);

// What the layout changes when the platform choice changes.
class TxChoixPlateforme : public QObject {
    Q_OBJECT
public:
    explicit TxChoixPlateforme(TxFenetreDialogue* fenetre);

    TxFenetreDialogue* Fenetre = nullptr;
    TZov_ListeDeroulante* Liste = nullptr;
    TZov_Etiquette* Aide = nullptr;
    TZov_Etiquette* Derniere = nullptr; // null when nothing to show
    QVector<QPointer<QWidget>> Identifiants, Accord, Adresses, Boutons;
    QWidget* DepotMain = nullptr;

    void Choisir(QObject* sender = nullptr);
};

// The follow-up window of an authorization in progress.
class TxSuiviAccord : public QObject {
    Q_OBJECT
public:
    TxSuiviAccord(TxAttenteAccord* attente, TxFenetreDialogue* fenetre);

    TxAttenteAccord* Attente = nullptr;
    TxFenetreDialogue* Fenetre = nullptr;

    void Tic();
    void Rouvrir();
    void Copier();
};

} // namespace zov
