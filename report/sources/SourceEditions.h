#pragma once
// The data source through which a template reads the dossier's database:
// tables, views and queries under plain names, linked lists, the
// dictionary, the calling screen's list, the company root "DefSte", other
// dossiers and the script's few writes. Everything is read through one
// read-only read-committed transaction that lives as long as the source;
// every list it opens keeps it alive.
#include "core/Connexion.h"
#include "core/Zones.h"
#include "report/language/Interfaces.h"
#include "report/sources/ListeFD.h"
#include "report/sources/NomsSql.h"
#include "report/sources/SourceEditionsCourante.h"
#include "report/sources/SourceMemoire.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace zov {
struct TxPieceVente;
struct TxLigneVente;
struct TxVentilationTva;
struct TxRelance;
struct TxCodeTvaMotif;
} // namespace zov

namespace zov::report {

class TxChampsEnCours;
class TxSourceEditions;
using PxSourceEditions = std::shared_ptr<TxSourceEditions>;

class TxSourceEditions : public IxSource,
                         public IxSourceDictionnaire,
                         public IxSourceRequeteParametree,
                         public IxSourceTableFiltree,
                         public IxSourceBases,
                         public IxSourceListeCourante,
                         public std::enable_shared_from_this<TxSourceEditions> {
public:
    // On the application's connection (not owned).
    static PxSourceEditions Creer();
    // On another database, with a connection of its own (SourceEditionsBases).
    static PxSourceEditions Creer(const QString& chemin);
    ~TxSourceEditions() override;
    TxSourceEditions(const TxSourceEditions&) = delete;
    TxSourceEditions& operator=(const TxSourceEditions&) = delete;

    // Rows above which a whole table or a free query is refused.
    static constexpr int32_t LignesMax = 200000;

    // IxSource
    PxListe OuvrirTable(const QString& table, const QString& index) override;
    PxListe OuvrirRequete(const QString& sql) override;
    PxListe OuvrirLiee(const QString& table, const PxListe& de) override;
    PxListe ListeCourante(const QString& index) override;
    QString NomEnClair(const QString& table, const QString& champ) override;
    PxListe Racine(const QString& nom) override;
    QStringList Racines() override;
    void Executer(const QString& sql) override;
    QString FormatParDefaut(const QString& sorte) override;

    IxSourceDictionnaire* EnDictionnaire() override { return this; }
    IxSourceRequeteParametree* EnRequeteParametree() override { return this; }
    IxSourceTableFiltree* EnTableFiltree() override { return this; }
    IxSourceBases* EnBases() override { return this; }
    IxSourceListeCourante* EnListeCourante() override { return this; }

    // IxSourceDictionnaire (SourceEditionsLiees)
    QStringList Tables() override;
    QString NomEnClairTable(const QString& table) override;
    QVector<TxChampDecrit> Champs(const QString& table) override;
    QVector<TxIndexDecrit> Index(const QString& table) override;

    PxListe OuvrirRequeteParametree(const QString& sql, const TxValeurs& valeurs) override;
    PxListe OuvrirTableFiltree(const QString& table, const QString& index, const QString& condition,
                               const TxValeurs& valeurs) override;

    // IxSourceBases (SourceEditionsBases)
    PxSource SourceDe(const QString& chemin) override;
    void DeclarerBase(const QString& chemin);
    int32_t NbParcoursDossiers() const { return FNbParcoursDossiers; }

    // The current list (SourceEditionsCourante).
    QString TableListeCourante() override;
    void DefinirListeCourante(const TxListeCouranteSql& liste);
    bool AListeCourante() const { return !FListeCourante.Sql.trimmed().isEmpty(); }
    QString RequeteSelection();
    QString CriteresSelection();
    QVector<TxChampDecrit> ChampsListeCourante();

    // The printed document (DocumentEdition): one root named after its kind,
    // seven in-memory tables and the deposit root. Declaring writes nothing.
    void DeclarerDocument(qint64 id);
    void DeclarerDevis(qint64 id) { DeclarerDocument(id); }
    // The same from a record already loaded (or built).
    void DeclarerPiece(const zov::TxPieceVente& piece);
    // Whether a document was declared under that root ("Facture", and
    // "Relance", "Releve", "Remise" for the letters and the slip): a root of
    // that name may also be the part of another document ("Avoir" declares
    // "AvoirAcompte", its deposit).
    bool DocumentDeclare(const QString& racine) const { return FDocumentsDeclares.contains(racine, Qt::CaseInsensitive); }
    void DeclarerRacineDocument(const QString& nom, const QStringList& champs, const TxValeurs& valeurs,
                                const QVector<TxSorteChamp>& sortes);
    TxTableMemoire& DeclarerTableDocument(const QString& nom, const QStringList& champs,
                                          const QVector<TxSorteChamp>& sortes);
    // Dunning letter, statement and cheque deposit (RacinesReglements).
    void DeclarerRelance(qint64 idRelance);
    void DeclarerRelanceDe(const zov::TxRelance& relance);
    void DeclarerReleve(int32_t idTiers);
    void DeclarerRemise(qint64 idRemise);

    void DeclarerNomEnClair(const QString& table, const QString& champ, const QString& nom);
    void DeclarerIndex(const QString& table, const QString& nom, const QStringList& segments);
    bool EnLectureSeule() const;
    const QString& Chemin() const { return FChemin; }
    QString DossierRessources() const { return FDossierRessources; }
    void DefinirDossierRessources(const QString& dossier) { FDossierRessources = dossier; }

    // Extra-field values of a stored record, one per definition.
    TxValeurs LireValeursZones(const QString& table, const QString& colonneCle, qint64 id,
                               const QVector<zov::TxZone>& zones);

    // Catalogue reads, cached for the life of the source.
    QString NomReel(const QString& relation);
    QString ExigerNomReel(const QString& relation, const QString& contexte);
    QVector<TxChampDecrit> ChampsReels(const QString& relation);
    QString ChampReel(const QString& relation, const QString& champ);
    QStringList ClePrimaire(const QString& relation);
    QVector<TxIndexDecrit> IndexReels(const QString& relation);
    QStringList SegmentsIndex(const QString& relation, const QString& index);
    bool EstVue(const QString& relation);
    // Read at every call.
    QVector<TxCleEtrangere> ClesEtrangeres(const QString& relation);
    QString TableDeVue(const QString& vue);

private:
    TxSourceEditions() = default;
    // DocumentEdition
    bool ChercherTableDocument(const QString& nom, TxTableMemoire*& table);
    PxListe OuvrirTableDocument(const TxTableMemoire& table);
    bool ChampsDocument(const QString& nom, QVector<TxChampDecrit>& champs);
    PxListe RacineDocument(const QString& nom);
    void NoterDocumentDeclare(const QString& racine);
    QString NumeroTvaTiers(int32_t idTiers);
    // RacineDocument
    void AjouterChampsRacine(const zov::TxPieceVente& piece, TxChampsEnCours& champs);
    QString TextePrelevement(const zov::TxPieceVente& piece);
    // TablesDocument
    void DeclarerTablesPiece(const zov::TxPieceVente& piece, const QString& racine);
    // Raises when the table does not read: no print without its grounds.
    QVector<zov::TxCodeTvaMotif> CodesTvaMotifs();
    // The company's VAT regime, read in the source's transaction.
    QString RegimeTva();
    // RacinesReglements
    void AjouterChampsClient(int32_t idTiers, TxChampsEnCours& champs);

    void Initialiser();
    void DeclarerNomsStandard();
    void LireRelations();
    void LireNomsZones();
    std::unique_ptr<TxRequete> NouvelleRequete(const QString& sql);
    // A fixed text of the source's own that every document reads again:
    // kept prepared on the attachment, run in the source's transaction.
    std::unique_ptr<TxRequete> RequeteGardee(const QString& sql);
    // Opens the statement as a list; avecValeurs binds valeurs to its "?".
    PxListe OuvrirListe(const QString& sql, const TxValeurs& valeurs, bool avecValeurs, const QString& table,
                        const QStringList& segments, int32_t plafond = 0);
    PxListe OuvrirListeVariants(const QString& sql, const QVariantList& valeurs, const QString& table,
                                const QStringList& segments);
    void VerifierVolume(const QString& sql);
    PxListe ConstruireRacineSociete();
    void VerifierCibleExecute(const QString& cible);
    void ExecuterManipulation(const QString& sql);
    void ExecuterDefinition(const QString& sql, const QString& table);

    std::unique_ptr<TxConnexion> FConnexionPossedee;
    TxConnexion* FConnexion = nullptr;
    std::unique_ptr<fb::Transaction> FTransaction;
    QString FChemin;
    QString FDossierRessources;
    TxListeCouranteSql FListeCourante;
    QHash<QString, QString> FNomsEnClair;
    bool FNomsZonesLus = false;
    QHash<QString, QVector<TxIndexDecrit>> FIndexDeclares;
    bool FRelationsLues = false;
    QHash<QString, QString> FRelations;
    QHash<QString, bool> FVues;
    QStringList FOrdreRelations;
    QHash<QString, QVector<TxChampDecrit>> FChampsMeta;
    QHash<QString, QVector<TxIndexDecrit>> FIndexMeta;
    QHash<QString, QStringList> FClesPrimaires;
    bool FRoutinesLues = false;
    QHash<QString, QChar> FRoutines;
    QHash<QString, PxSource> FAutres;
    QHash<QString, QString> FCheminsResolus;
    int32_t FNbParcoursDossiers = 0;
    bool FAutreDossier = false; // opened by SourceDe: read only
    PxListe FRacineSociete;
    QHash<QString, PxListe> FRacinesDocument;
    QStringList FNomsRacinesDocument;
    QHash<QString, QVector<TxChampDecrit>> FChampsRacinesDocument;
    std::unique_ptr<TxSourceMemoire> FDocument;
    QStringList FNomsTablesMemoire;
    QHash<QString, QVector<TxSorteChamp>> FSortesTablesMemoire;
    QStringList FDocumentsDeclares;
};

} // namespace zov::report
