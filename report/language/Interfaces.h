#pragma once
// The contracts between the report engine and what it drives: data sources
// and their lists, the page layout, the text measurer, and the callbacks of
// the application. All held by std::shared_ptr. Optional companions are
// reached through getters that answer null when absent, so that a wrapper
// can answer exactly as the object it wraps.
#include "report/language/Arbre.h"
#include "report/language/DocumentRendu.h"
#include "report/language/ModeleEdition.h"
#include "report/language/Valeur.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

namespace zov::report {

enum TxSorteChamp : uint8_t { scInconnue, scTexte, scNombre, scDate, scBooleen, scImage };

struct TxChampDecrit {
    QString Reference;
    QString NomEnClair;
    TxSorteChamp Sorte = scInconnue;
};

struct TxIndexDecrit {
    QString Nom;
    QStringList Segments;
};

// A kind of document or list that templates serve.
struct TxTypeEdition {
    QString Code;
    QString Libelle;
    QString Parent; // empty at the top
};

using TxValeurs = QVector<TxValeur>;

class IxListeOctets;
class IxListeSortes;
class IxListeRequete;

// A cursor over rows, on one row or on none. A list without rows is always
// on none.
class IxListe {
public:
    virtual ~IxListe() = default;

    virtual QString Table() = 0; // empty for a query
    virtual QStringList Champs() = 0;
    virtual int32_t Nombre() = 0;
    virtual bool Fin() = 0;   // on no row
    virtual bool Debut() = 0; // the same test
    virtual void Premier() = 0;
    virtual void Dernier() = 0;
    virtual void Suivant() = 0;   // from the last row to none; then no effect
    virtual void Precedent() = 0; // from the first row to none; then no effect
    // First row, in index order, whose first index fields equal (or are at
    // least) the keys; none when no row does.
    virtual void Lit(const TxValeurs& cles) = 0;
    virtual void LitSupEgal(const TxValeurs& cles) = 0;
    // On no row: empty text, or the absent value for a number or boolean.
    virtual TxValeur Valeur(const QString& champ) = 0;
    virtual bool ChampExiste(const QString& champ) = 0;
    virtual int32_t Signet() = 0;            // -1 on no row
    virtual void AllerAuSignet(int32_t signet) = 0; // outside the rows: none, past the end

    virtual IxListeOctets* EnListeOctets() { return nullptr; }
    virtual IxListeSortes* EnListeSortes() { return nullptr; }
    virtual IxListeRequete* EnListeRequete() { return nullptr; }
};

using PxListe = std::shared_ptr<IxListe>;

class IxListeOctets {
public:
    virtual ~IxListeOctets() = default;
    // Raw bytes of a field on the current row; empty when missing or null.
    virtual QByteArray Octets(const QString& champ) = 0;
};

class IxListeSortes {
public:
    virtual ~IxListeSortes() = default;
    virtual TxSorteChamp SorteChamp(const QString& champ) = 0; // scInconnue when missing
};

class IxListeRequete {
public:
    virtual ~IxListeRequete() = default;
    virtual QString Requete() = 0; // the SQL text as sent
};

class IxSourceDictionnaire;
class IxSourceRequeteParametree;
class IxSourceTableFiltree;
class IxSourceBases;
class IxSourceListeCourante;
class IxSourceListeCouranteFiltree;

// A data source. Opening operations answer null when they have nothing;
// any operation may raise ExReport.
class IxSource {
public:
    virtual ~IxSource() = default;

    virtual PxListe OuvrirTable(const QString& table, const QString& index) = 0;
    virtual PxListe OuvrirRequete(const QString& sql) = 0;
    virtual PxListe OuvrirLiee(const QString& table, const PxListe& de) = 0;
    virtual PxListe ListeCourante(const QString& index) = 0;
    virtual QString NomEnClair(const QString& table, const QString& champ) = 0;
    virtual PxListe Racine(const QString& nom) = 0; // null for a name that is no root
    virtual QStringList Racines() = 0;             // in lookup order of bare names
    virtual void Executer(const QString& sql) = 0; // may raise ExExecuteNonExecute
    virtual QString FormatParDefaut(const QString& sorte) = 0; // "nombre", "date"

    virtual IxSourceDictionnaire* EnDictionnaire() { return nullptr; }
    virtual IxSourceRequeteParametree* EnRequeteParametree() { return nullptr; }
    virtual IxSourceTableFiltree* EnTableFiltree() { return nullptr; }
    virtual IxSourceBases* EnBases() { return nullptr; }
    virtual IxSourceListeCourante* EnListeCourante() { return nullptr; }
    virtual IxSourceListeCouranteFiltree* EnListeCouranteFiltree() { return nullptr; }
};

using PxSource = std::shared_ptr<IxSource>;

class IxSourceDictionnaire {
public:
    virtual ~IxSourceDictionnaire() = default;
    virtual QStringList Tables() = 0;
    virtual QString NomEnClairTable(const QString& table) = 0;
    virtual QVector<TxChampDecrit> Champs(const QString& table) = 0;
    virtual QVector<TxIndexDecrit> Index(const QString& table) = 0;
};

class IxSourceRequeteParametree {
public:
    virtual ~IxSourceRequeteParametree() = default;
    // Each ? of the text takes the next value.
    virtual PxListe OuvrirRequeteParametree(const QString& sql, const TxValeurs& valeurs) = 0;
};

class IxSourceTableFiltree {
public:
    virtual ~IxSourceTableFiltree() = default;
    virtual PxListe OuvrirTableFiltree(const QString& table, const QString& index, const QString& condition,
                                       const TxValeurs& valeurs) = 0;
};

class IxSourceBases {
public:
    virtual ~IxSourceBases() = default;
    virtual PxSource SourceDe(const QString& chemin) = 0; // another database
};

class IxSourceListeCourante {
public:
    virtual ~IxSourceListeCourante() = default;
    virtual QString TableListeCourante() = 0; // empty without a current list
};

class IxSourceListeCouranteFiltree {
public:
    virtual ~IxSourceListeCouranteFiltree() = default;
    virtual PxListe ListeCouranteFiltree(const QString& index, const QString& condition,
                                         const TxValeurs& valeurs) = 0;
};

class IxMesure {
public:
    virtual ~IxMesure() = default;
    virtual double LargeurTexte(const QString& texte, const TxStyle& style) = 0; // mm
    virtual double HauteurLigne(const TxStyle& style) = 0;                       // mm
};

using PxMesure = std::shared_ptr<IxMesure>;

// The text to print in a zone.
using TxEvaluationZone = std::function<QString(const TxZone& zone)>;

// The page layout the interpreter drives. An unknown block raises ExReport.
class IxMiseEnPage {
public:
    virtual ~IxMiseEnPage() = default;

    virtual void PageDef(const QString& haut, const QString& bas) = 0;
    virtual void Imprimer(const QString& nom, const TxEvaluationZone& eval) = 0;
    virtual void ImprimerGroupe(const QVector<TxBlocDemande>& blocs, const TxEvaluationZone& eval) = 0;
    virtual void ImprimerPaire(const QString& debut, const QString& fin, const TxEvaluationZone& eval) = 0;
    // The start blocks now; the end blocks later, with evalFin.
    virtual void ImprimerPaires(const QVector<TxBlocDemande>& debuts, const QStringList& fins,
                                const TxEvaluationZone& eval, const TxEvaluationZone& evalFin, bool surPage) = 0;
    virtual void FermerPaires() = 0;
    virtual void PageDefs(const QStringList& hauts, const QStringList& bas) = 0;
    virtual void EjectePage() = 0;
    virtual void ModifBloc(const QString& nom, const QString& attributs) = 0;
    virtual bool EspaceSuffisant(const QStringList& noms, const TxEvaluationZone& eval) = 0;
    virtual int32_t Page() = 0;
    virtual void Terminer() = 0;
    virtual TxDocumentRendu* Document() = 0; // owned by the layout
};

using PxMiseEnPage = std::shared_ptr<IxMiseEnPage>;

// Callbacks of the application, the preview and the designer.
using TxFonctionExterne = std::function<TxValeur(const TxValeurs& arguments)>;
using TxRappelVoir = std::function<bool(const QString& texte)>; // false stops the run
// valeurs comes in with the current values and goes out with one answer
// per question; false means cancelled.
using TxRappelFormulaire =
    std::function<bool(const QString& titre, const QVector<TxDemande>& demandes, TxValeurs& valeurs)>;
using TxRappelRecherche = std::function<bool(const QString& recherche, bool plusieurs, QString& texte)>;
using TxRappelDeverrouillage = std::function<bool()>;
using TxRappelCourriel = std::function<bool(const QString& fichier, const QString& titre)>;
using TxRappelExemple = std::function<QString(const QString& typeEdition)>;
using TxRappelPage = std::function<bool(TxDocumentRendu& document, int32_t page)>; // false stops the layout

} // namespace zov::report
