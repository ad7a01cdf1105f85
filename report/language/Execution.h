#pragma once
// The interpreter of one run of a template's script: it walks the parsed
// tree against a data source, opens and filters lists, fills variables,
// asks the page layout to place blocks and answers it with the text of each
// zone. Its journal tells what happened line by line; the user may stop it.
//
// Operations are spread over a few units by concern: names and expressions
// (Execution.cpp), calls, engine functions and arrays (ExecutionAppels.cpp),
// the journals and the stop (ExecutionJournal.cpp), statements and the run
// (ExecutionInstructions.cpp), lists, filters and other databases
// (ExecutionListes.cpp), zones, formulas and statistics (ExecutionZones.cpp).
//
// A run is synchronous on its caller's thread; only DemanderArret may be
// called from another thread.
#include "report/language/Arbre.h"
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"
#include "report/language/Valeur.h"

#include "platform/rtl/Exception.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace zov::report {

// A run that ends without error: the page limit, a Voir or a Form refused,
// a stop asked by the user. Not an ExReport, so that no wrap of errors
// mistakes it for one: every wrap lets it pass first.
class EArretEdition : public Exception {
public:
    using Exception::Exception;
};

// An array of the language: element i of the script is Valeurs[i - BorneBasse].
class TxTableau {
public:
    TxTableau(int32_t basse, int32_t haute);
    int32_t BorneBasse;
    int32_t BorneHaute;
    TxValeurs Valeurs;
};

using PxTableau = std::shared_ptr<TxTableau>;

// The statistics of one field zone since the last reading of its sum.
struct TxAccumulateur {
    double Somme = 0;
    double Cumul = 0; // the whole run, never reset
    int32_t Nombre = 0;
    double Minimum = 0;
    double Maximum = 0;
};

// The application functions a script calls, each once, as first written.
class TxReleveAppels {
public:
    explicit TxReleveAppels(const TxScript& script);
    void Instructions(const TxListeInstr& liste);
    void Expression(const TxExpr* e);
    QStringList Noms() const { return FNoms; }

private:
    void Noter(const QString& nom);

    QStringList FNoms;
    QSet<TxCle> FVus;
    QSet<TxCle> FExclus; // declared arrays: their reads look like calls
};

// Equality of the language: never raises. Numbers within a relative 1e-12,
// an empty value counts as 0 against a number, texts exactly, dates by day.
bool ValeursEgales(const TxValeur& a, const TxValeur& b);
// Negative, 0 or positive; a text against a number, or a date against what
// is no date, raises ExReport at that line.
int ComparerValeursScript(const TxValeur& a, const TxValeur& b, int32_t ligne);
// A number, or a text read with "," or "." as the point and its spaces
// dropped; false (and 0) for anything else.
bool NombreDeValeur(const TxValeur& valeur, double& nombre);

// The first line of a text that holds something, trimmed; empty when none.
QString PremiereLigne(const QString& texte);

// The key of a node's name: the one the parser folded, else folded here
// into tampon.
inline const TxCle& CleDe(const TxCle& cle, const QString& nom, TxCle& tampon)
{
    if (!cle.EstNulle())
        return cle;
    tampon = CleDeNom(nom);
    return tampon;
}

// Gives a field a value for a scope and puts the old one back on every way out.
template <class T>
class TxRestaure {
public:
    TxRestaure(T& cible, T valeur) : FCible(cible), FAncienne(std::exchange(cible, std::move(valeur))) {}
    ~TxRestaure() { FCible = std::move(FAncienne); }
    TxRestaure(const TxRestaure&) = delete;
    TxRestaure& operator=(const TxRestaure&) = delete;

private:
    T& FCible;
    T FAncienne;
};

// Empty for no script. Built-ins, engine functions and arrays are not listed.
QStringList ReleverAppels(const TxScript* script);
// One of the engine functions or a built-in, case and accents ignored.
bool EstFonctionConnue(const QString& nom);

class TxExecution {
public:
    // How a list variable was opened, so that it can be filtered, found
    // again in its database and put back by the end evaluator.
    struct TxOrigineListe {
        TxSorteListe Sorte = slTable;
        QString Texte; // table name or query text
        QString Index;
        QString De;    // master of a linked list
        TxValeurs Valeurs;
        QString Filtre;
        QString Base; // path of another database, empty for the current one
        PxSource Source;
    };

    // One open list as an end evaluator captured it.
    struct TxSignetListe {
        TxCle Cle;
        PxListe Liste;
        int32_t Signet = -1;
        bool Origine = false;
        QString Filtre;
        bool Alias = false;
        QString Base;
        PxSource Source;
    };

    // The template is not owned; the source and the layout may be absent;
    // journal, when given, receives one line per note and warning.
    TxExecution(const TxModele* modele, PxSource source, PxMiseEnPage page, QStringList* journal = nullptr);
    ~TxExecution();
    TxExecution(const TxExecution&) = delete;
    TxExecution& operator=(const TxExecution&) = delete;

    // Refused for an engine function or a built-in name; replaces an earlier one.
    void EnregistrerFonction(const QString& nom, TxFonctionExterne fonction);
    void DefinirVariableEdition(const QString& nom, const TxValeur& valeur);

    // Runs the script. Raises ExReport for script errors and lets the other
    // errors of the source and the layout pass; a stop never leaves it.
    void Executer();
    // Notes the text, marks the run stopped and raises EArretEdition.
    [[noreturn]] void ArreterParUtilisateur(const QString& texte);
    // Thread-safe: the run stops at its next statement, as by
    // ArreterParUtilisateur with the text (a default one when empty).
    void DemanderArret(const QString& texte = QString());

    TxValeur Evaluer(const TxExpr* e);
    TxValeur EvaluerFormule(const TxScript* formule);
    QString EvaluerZone(const TxZone& zone);
    // An evaluator that puts the open lists back where they stand now.
    TxEvaluationZone EvaluateurDeFin();

    TxValeur Variable(const QString& nom);
    PxListe Liste(const QString& nom) const;
    TxTableau* Tableau(const QString& nom) const;
    TxAccumulateur Accumulateur(const QString& prefixe, const QString& champ) const;

    const TxEvaluationZone& Evaluateur() const { return FEvaluateur; }
    const TxRappelVoir& RappelVoir() const { return FRappelVoir; }
    void DefinirRappelVoir(TxRappelVoir rappel) { FRappelVoir = std::move(rappel); }
    const TxRappelFormulaire& RappelFormulaire() const { return FRappelFormulaire; }
    void DefinirRappelFormulaire(TxRappelFormulaire rappel) { FRappelFormulaire = std::move(rappel); }
    const TxModele* Modele() const { return FModele; }
    const PxSource& Source() const { return FSource; }
    const PxMiseEnPage& MiseEnPage() const { return FPage; }
    QStringList* Journal() const { return FJournal; }
    int32_t LimitePages() const { return FLimitePages; }
    void DefinirLimitePages(int32_t n) { FLimitePages = n; }
    int32_t PagesAvant() const { return FPagesAvant; }
    void DefinirPagesAvant(int32_t n) { FPagesAvant = n; }
    bool SansGlobalesAuJournal() const { return FSansGlobalesAuJournal; }
    void DefinirSansGlobalesAuJournal(bool b) { FSansGlobalesAuJournal = b; }
    bool Tronque() const { return FTronque; }
    bool ArretVoulu() const { return FArretVoulu; }
    // Reads that should have given data and gave nothing, and the first cause.
    int32_t VidesParErreur() const { return FVidesParErreur; }
    const QString& CauseVide() const { return FCauseVide; }

private:
    using TxVariables = QHash<TxCle, TxValeur>;
    using TxTableaux = QHash<TxCle, PxTableau>;
    struct TxListeDeBase {
        PxListe Liste; // held, so that its address names no other list
        TxOrigineListe Origine;
    };

    // ---- names and expressions (Execution.cpp)
    TxValeur ValeurNom(const QString& nom, const TxCle& cle);
    TxValeur ValeurNomCrochets(const QString& nom, const TxCle& cle, bool& donnee);
    bool ChampDeRacine(const QString& nom, TxValeur& valeur);
    // A field of the dossier's identity written in brackets: the company
    // root's value, before any name of the script.
    bool ChampDuDossier(const QString& nom, const TxCle& cle, TxValeur& valeur);
    PxListe ListeNommee(const QString& nom, const TxCle& cle);
    PxListe ListeNommee(const QString& nom) { return ListeNommee(nom, CleDeNom(nom)); }
    bool ListeLitTable(const TxCle& cle, const QString& table) const;
    PxListe ListeOuverte(const QString& nom, const TxCle& cle, int32_t ligne) const;
    TxValeur ValeurChamp(const QString& liste, const TxCle& cleListe, const QString& champ, int32_t ligne);
    TxValeur ValeurChamp(const QString& liste, const QString& champ, int32_t ligne)
    {
        return ValeurChamp(liste, CleDeNom(liste), champ, ligne);
    }
    TxSorteChamp SorteDuChamp(IxListe* liste, const QString& champ);
    bool ChampExiste(const PxListe& liste, const QString& champ);
    // effacerMarque false keeps the name's mark of an empty by error.
    void AffecterNom(const TxCle& cle, const TxValeur& valeur, bool effacerMarque = true);
    void NoterVideParErreur(const QString& cause);
    void NoterJamaisAffecte(const QString& nom, bool crochets);
    void VerifierVideLu(const QString& nom, const TxCle& cle, const TxValeur& valeur, bool global, bool crochets);
    void MarquerVideParErreur(const QString& nom, const TxCle& cle, int32_t ligne, const QString& cause);
    // The name's mark of an empty by error is that cause.
    bool MemeMarque(const TxCle& cle, const QString& cause) const;
    void AvertirNomJamaisAffecte(const QString& nom, const TxCle& cle);
    TxValeur EvaluerAvecCauseVide(const TxExpr* e, QString& cause);
    bool EvaluerCondition(const TxExpr* e);
    TxValeur EvaluerBinaire(const TxExprBinaire* b);
    // A constant operand as it stands in the tree, any other evaluated into tampon.
    const TxValeur& Operande(const TxExpr* e, TxValeur& tampon);
    double EvaluerNombre(const TxExpr* e);
    double NombreDeNom(const TxExprNom* n);
    double Arithmetique(TxOperateur op, double x, double y, int32_t ligne) const;

    // ---- calls, engine functions, arrays (ExecutionAppels.cpp)
    bool TrouverFonction(const TxCle& cle, TxFonctionExterne& fonction) const;
    bool EstFonction(const QString& nom, const TxCle& cle) const;
    bool VariableMoteur(const TxCle& cle, TxValeur& valeur) const;
    TxValeur EvaluerAppel(const TxExprAppel* appel);
    TxValeurs EvaluerArguments(const TxListeExpr& arguments);
    TxValeur EvaluerChangement(const TxExprAppel* appel);
    bool EspaceSuffisantPour(const QString& blocs);
    TxTableau* TrouverTableau(const TxCle& cle) const;
    int32_t IndiceTableau(const TxTableau& tableau, const QString& nom, const TxValeur& indice, int32_t ligne) const;
    void AffecterElement(const QString& nom, const TxCle& cle, const TxExpr* indice, const TxExpr* valeur,
                         int32_t ligne);

    // ---- journals and the stop (ExecutionJournal.cpp)
    void Journaliser(const QString& texte, TxCauseEvenement cause = ceJournal);
    void AjouterEvenement(TxCauseEvenement cause, const QString& texte, int32_t ligne);
    void Avertir(const QString& message);
    void JournaliserRequete(const QString& prefixe, const PxListe& liste);
    static QString DecrireOrigine(const QString& nom, const TxOrigineListe& origine);
    void PreparerJournal();
    QVector<TxGlobaleNotee> ReleverGlobales();
    void VerifierArretDemande();

    // ---- statements and the run (ExecutionInstructions.cpp)
    void ExecuterBloc(const TxListeInstr& instructions);
    void ExecuterInstruction(const TxInstr* instruction);
    void ExecuterExpression(const TxInstrExpression* instruction);
    bool EstAffectationElement(const TxExpr* e) const;
    bool ContientAffectationElement(const TxExprSi* si) const;
    void ExecuterDeclaration(const TxInstrDeclaration* declaration);
    void ExecuterSelon(const TxInstrSelon* selon);
    void ExecuterPourIndice(const TxInstrPourIndice* pour);
    double Borne(const TxInstrPourIndice* pour, const TxExpr* e, const QString& laquelle);
    void ExecuterPourChaque(const TxInstrPourChaque* pour);
    void ExecuterFaire(const TxInstrFaire* faire);
    void ExecuterImprimer(const TxInstrImprimer* imprimer);
    bool BlocExiste(const QString& nom);
    void ExecuterLecture(const TxInstrLecture* lecture);
    void ExecuterVoir(const TxInstrVoir* voir);
    void ExecuterForm(const TxInstrForm* form);
    bool LimiteDepassee();
    PxTableau NouveauTableau(int32_t basse, int32_t haute, const QString& nom, int32_t ligne) const;

    // ---- lists, filters, other databases (ExecutionListes.cpp)
    void ExecuterListe(const TxInstrListe* instruction);
    void ExecuterFiltre(const TxInstrFiltre* instruction);
    void ExecuterExecute(const TxInstrExecute* instruction);
    PxListe OuvrirRequeteAvecValeurs(const PxSource& source, const QString& nom, const QString& sql,
                                     const TxValeurs& valeurs, int32_t ligne);
    PxSource SourceDansBase(const TxExpr* chemin, const QString& prefixe, int32_t ligne, QString& cheminLu);
    bool OrigineDeListe(const IxListe* liste, TxOrigineListe& origine) const;
    bool OrigineDeListe(const PxListe& liste, TxOrigineListe& origine) const
    {
        return OrigineDeListe(liste.get(), origine);
    }
    void NoterBaseDeValeur(const TxValeur& valeur);

    // ---- zones, formulas, statistics (ExecutionZones.cpp)
    QString EvaluerAvecSignets(const TxZone& zone, const QVector<TxSignetListe>& signets);
    QString TexteChamp(const TxZone& zone);
    QString TexteFormule(const TxZone& zone);
    QString RemplacerReferences(const QString& texte);
    QString TexteDeReference(const QString& reference);
    QString FormaterParDefaut(const TxValeur& valeur);
    void Accumuler(const QString& prefixe, const QString& champ, const TxValeur& valeur);
    double LireStatistique(const QString& prefixe, const QString& champ, TxStatistique sorte);
    QByteArray OctetsImage(const QString& prefixe, const QString& champ);
    QString ValeurImage(const TxZone& zone);

    const TxModele* FModele;
    PxSource FSource;
    PxMiseEnPage FPage;
    QStringList* FJournal;

    TxVariables* FVariables;
    TxVariables FVariablesScript;
    TxVariables FGlobales;
    TxVariables FEdition;
    QHash<TxCle, PxListe> FListes;
    QList<TxCle> FOrdreListes;
    QHash<TxCle, QStringList> FTablesRequete;
    QHash<TxCle, TxOrigineListe> FOrigines;
    QHash<TxCle, TxOrigineListe> FBasesAlias;
    QHash<const IxListe*, TxListeDeBase> FBasesListes;
    int32_t FVidesParErreur = 0;
    QString FCauseVide;
    QHash<TxCle, QString> FVidesLocaux;
    QHash<TxCle, QString> FVidesGlobaux;
    QHash<QString, QVector<TxChampDecrit>> FChampsDecrits;
    // Fields lists were found to have. A list keeps its fields while it
    // lives: a field read in a loop asks the list by name only once.
    struct TxChampConnu {
        const IxListe* Liste = nullptr;
        std::weak_ptr<IxListe> Tenue; // not expired: Liste names no other list
        QString Champ;
    };
    std::array<TxChampConnu, 16> FChampsConnus;
    QVector<PxListe> FParcours;
    QVector<int32_t> FLignesParcours;
    QHash<TxCle, TxFonctionExterne> FFonctions;
    QHash<const TxExprAppel*, TxValeur> FChangements;
    QHash<QString, TxAccumulateur> FStatistiques;
    QSet<TxCle> FNomsAvertis;
    TxTableaux* FTableaux;
    TxTableaux FTableauxScript;
    TxTableaux FTableauxGlobaux;
    TxRappelVoir FRappelVoir;
    TxRappelFormulaire FRappelFormulaire;
    TxValeur FDernierResultat;
    bool FArret = false;
    int32_t FLimitePages = 0;
    bool FTronque = false;
    bool FArretVoulu = false;
    int32_t FPagesAvant = 0;
    bool FDansFormule = false;
    int32_t FDansCondition = 0;
    int32_t FLigneCourante = 0;
    int32_t FLigneInstruction = 0; // of the script statement being run
    DateHeure FDateEdition;
    TxEvaluationZone FEvaluateur;
    TxJournalExecution* FJournalDoc = nullptr;
    bool FSansGlobalesAuJournal = false;
    QStringList FNomsGlobales;
    QList<TxCle> FClesGlobales;
    QVector<TxGlobaleNotee> FDernierReleve;
    QString FFormuleCourante;

    // A space test evaluates zones without counting them in the statistics.
    TxEvaluationZone FEvaluateurEssai;
    int32_t FEssaisEspace = 0;
    // Formula zones evaluated one inside another (a formula that prints).
    int32_t FZonesImbriquees = 0;
    // The template's block keys, read once per run.
    QSet<TxCle> FClesBlocs;
    bool FClesBlocsLues = false;
    // A stop asked from another thread, checked between statements.
    std::atomic<bool> FArretDemande{false};
    std::mutex FVerrouArret;
    QString FTexteArret;
};

} // namespace zov::report
