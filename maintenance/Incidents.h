#pragma once
// Incident reports: the record every report, question and idea travels in,
// the ring of the user's last actions (the breadcrumbs), the description of
// the workstation, the readable report the user sees before anything leaves
// and the JSON document that is sent. Nothing here raises.
//
// Linux forms: the host name for the computer name, uid 0 for an elevated
// process, sysinfo for the memory, the first 8 hex digits of the GNU
// build-id as the build reference, dladdr for module and offset. The active
// window, control and screen density come from a hook the interface sets.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>

namespace zov {

enum class TxGenreIncident : uint8_t { giException, giManuel, giQuestion, giEvolution };

struct TxContexteIncident {
    QString Ecran;
    QString Action;
    QString Dossier;
    QString Utilisateur;
    QString Serveur;
    QString Sql;
    QString Annexe; // shown as "Joint par le logiciel"
};

struct TxIncident {
    QString Id;
    QString Numero;
    TxGenreIncident Genre = TxGenreIncident::giManuel;
    QDateTime Quand;
    QString Produit;
    QString Version;
    QString Construction;
    QString Langue;
    QString Classe;
    QString Message;
    QString Fenetre;
    QString Controle;
    QStringList Pile;
    QStringList Fil;
    QString NomPoste;
    QStringList Poste;
    TxContexteIncident Contexte;
    QString Courriel;
    QString Phrase;
    QString Texte;
    QString Preuve;
};

struct TxConfigIncidents {
    QString Produit;
    QString Version;
    QString Construction;   // empty: ConstructionParDefaut
    QString Adresse;        // support endpoint; empty: the built-in address
    QString AdresseCode;    // e-mail code endpoint; empty: the built-in address
    QString DossierAttente; // queue and counters; empty: DossierIncidents's own
    bool AvecNomDuPoste = false;
};

using TxSurContexteIncident = std::function<TxContexteIncident()>;
using TxSurAnnexeIncident = std::function<QString()>;

// What the interface knows: the active window's class, the focused
// control's class and name, the screen's pixels per inch.
struct TxEtatInterface {
    QString Fenetre;
    QString Controle;
    int PointsParPouce = 96;
};
inline std::function<TxEtatInterface()> SurEtatInterface;

// Guards the breadcrumb ring and every file of the incidents folder.
std::recursive_mutex& VerrouIncidents();

// The configuration in force and the host's context supplier.
TxConfigIncidents ConfigIncidents();
void PoserConfigIncidents(const TxConfigIncidents& config);
void PoserContexteIncidents(const TxSurContexteIncident& fournisseur);

// Any thread.
void NoterAction(const QString& action);
QStringList DernieresActions();

TxIncident NouvelIncident(TxGenreIncident genre);
TxIncident IncidentDepuisException(const std::exception& e);
TxIncident IncidentManuel();

QStringList DescriptionDuPoste();
QString NomDuPoste();
bool EstAdministrateur();
QString ConstructionParDefaut();
QString AdresseLisible(const void* adresse);

// The capture of up to 32 return addresses for every exception of the
// program (installed once, at set-up).
void InstallerCapturePile();
// The text of a capture: one AdresseLisible per line, CR LF after each.
QString TexteDePile(const std::vector<void*>& pile);

// The class name of an exception, without its namespace ("EZov").
QString NomDeClasse(const std::exception& e);

QString TexteDuRapport(const TxIncident& incident);
// UTF-8 (pure ASCII) JSON document; JsonAEnvoyer keeps it within 65536
// bytes by shortening the annex only.
QByteArray JsonDuRapport(const TxIncident& incident, const QString& annexe);
QByteArray JsonAEnvoyer(const TxIncident& incident);

inline constexpr int TailleMaxRapport = 65536;

} // namespace zov
