#pragma once
// The view registry: every screen registers its view class under its dotted
// screen key at start; the main window creates views from the key. Also the
// process-wide hooks through which screens reach the main window, the report
// gateway and each other, empty until installed (callers test them).
#include "ui/foundation/Controles.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace zov {

class TxRegistreVues {
public:
    TxRegistreVues() = delete;

    // Adds or replaces the class of the key upper-cased with the user's
    // locale; the key is not trimmed.
    static void Enregistrer(const QString& cle, TxClasseVue classe);
    template <class V>
    static void Enregistrer(const QString& cle)
    {
        Enregistrer(cle, [](QWidget* parent) -> TxVue* { return new V(parent); });
    }
    // An empty function when the key has no class.
    static TxClasseVue Classe(const QString& cle);
    static bool EstInscrite(const QString& cle);
    // Every key that has a class, upper-cased, in order.
    static QStringList Cles();
};

// Default print-document type of a screen key.
QString TypeEditionDeCle(const QString& cle);

// The last record saved or deleted through a record form; Numero grows at
// each one, so that a list takes a record it saw created only once.
struct TxDernierEnregistrement {
    QString CleVue;
    QString CleEnreg;
    bool Creation = false;
    quint64 Numero = 0;
};
TxDernierEnregistrement& DernierEnregistrement();
void NoterEnregistrement(const QString& cleVue, const QString& cleEnreg, bool creation);

// A print request, completed by the report gateway that carries it out.
struct TxDemandeImpression {
    QString TypeEdition;
    QString LibelleType;
    QString Titre;
    QString Selection;
    QPointer<QWidget> Proprietaire; // owner of the print dialogs
    QString Table;
    QString Sql;
    QString Criteres;
    QString OrdreSql;
    QVariantList Valeurs;
    QString CodeCourant;
    QString NomsEnClair;
    QString Courriel;
    QString Modele; // template file to run
    QString Document;
};

// Shell hooks, installed by the main window.
inline std::function<void(const QString& cle)> SurOuvrirEcran;
inline std::function<void(const QString& cle)> SurOuvrirDevant;
inline std::function<void(const QString& cleVue, const QString& cleEnreg, const QString& cleDroit)> SurOuvrirFiche;
inline std::function<void(QObject* vue)> SurFermerVue;
inline std::function<void(const QString& cle)> SurDonneesChangees;
inline std::function<void(const QString& table, int64_t id, const QString& libelle)> SurOuvrirHistorique;
// Separate windows of the shell, by window key (compared without case):
// the view of the open window of the key, brought to the front (nullptr when
// none); and a new view hosted in a window under the key, started by
// `demarrer`, then titled after the view and shown in front. A failure of
// either frees the window with its view and propagates.
inline std::function<TxVue*(const QString& cle)> SurFenetreOuverte;
inline std::function<void(TxVue* vue, const QString& cle, const std::function<void()>& demarrer)> SurOuvrirEnFenetre;
// Installed by the report gateway.
inline std::function<void(const TxDemandeImpression& demande)> SurImprimer;
// Installed at each start of the main window.
inline std::function<void()> SurTraitementsChanges;

// The assistant's question panel as another screen hosts it (the home
// screen, compact); the assistant screens install its factory.
class TxPanneauAssistantHote : public QWidget {
public:
    using QWidget::QWidget;
    virtual void SetCompact(bool compact) = 0;
    virtual void Activer() = 0;
    virtual void MajTheme() = 0;
};
inline std::function<TxPanneauAssistantHote*(QWidget* parent)> SurCreerPanneauAssistant;

} // namespace zov
