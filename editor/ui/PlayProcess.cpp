/*
 * Runs the game as a child process on a copy of the level and reports how it ended. start()
 * prepares the copy, launches the command and returns the object, which from then on deletes
 * itself in OnTerminate, after the output is gathered and the callbacks are called. When preparing
 * or launching fails, start() deletes it and returns null. pid_ stays 0 until the launch has
 * succeeded, so stop() and bringToFront() do nothing before that.
 */
#include "PlayProcess.h"

#include <signal.h>
#include <wx/txtstrm.h>

#include <csignal>

#include "CLevelMapDoc.h"

PlayProcess::PlayProcess(std::function<void(const wxString&)> report,
                         std::function<void(PlayProcess*)> ended)
    : wxProcess(wxPROCESS_REDIRECT), report_(std::move(report)), ended_(std::move(ended)) {}

PlayProcess* PlayProcess::start(wxWindow*, CLevelMapDoc& doc,
                                std::function<void(const wxString&)> report,
                                std::function<void(PlayProcess*)> ended) {
    auto* process = new PlayProcess(report, ended);
    // The game beside the editor's own program.
    const std::string self = thisExecutable();
    const size_t slash = self.rfind('/');
    // An editor at /opt/ed/editor gives /opt/ed/coilquest_player; a path without a slash leaves
    // the player as it was.
    if (slash != std::string::npos)
        process->play_.player = self.substr(0, slash) + "/coilquest_player";
    std::string error;
    if (!process->play_.prepare(doc, &error)) {
        report("Cannot write the level for the game: " + wxString::FromUTF8(error));
        delete process;
        return nullptr;
    }
    const std::vector<std::string> command = process->play_.command();
    std::vector<const char*> argv;
    for (const std::string& a : command) argv.push_back(a.c_str());
    // wxExecute finds the end of the arguments by this null. The pointers before it point into the
    // strings of command, which must not change until the call is done.
    argv.push_back(nullptr);
    // The process object lives until the game ends (OnTerminate deletes it).
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC, process);
    if (pid <= 0) {
        report("Cannot start the game (" + wxString::FromUTF8(command.front()) +
               "): is coilquest_player built beside the editor?");
        delete process;
        return nullptr;
    }
    process->pid_ = pid;
    return process;
}

void PlayProcess::stop() {
    if (pid_ > 0) wxProcess::Kill(int(pid_), wxSIGTERM);
}

void PlayProcess::bringToFront() {
    // The game started with --watch raises itself on SIGUSR1.
    if (pid_ > 0) ::kill(pid_t(pid_), SIGUSR1);
}

wxString PlayProcess::collectedErrors() {
    wxString text;
    // The error stream is read first, so that its lines lead the 2000 characters OnTerminate
    // keeps.
    for (wxInputStream* stream : {GetErrorStream(), GetInputStream()}) {
        if (!stream) continue;
        wxTextInputStream lines(*stream);
        while (stream->CanRead() && !stream->Eof()) {
            const wxString line = lines.ReadLine();
            if (!line.empty()) text += line + "\n";
        }
    }
    return text;
}

void PlayProcess::OnTerminate(int, int status) {
    const wxString said = collectedErrors();
    play_.finished();
    // Ended by a signal someone sent to end it (wx gives the signal's
    // number, negated): no error of the game's.
    const bool stopped =
        status == -SIGTERM || status == -SIGINT || status == -SIGHUP || status == -SIGKILL;
    // A status of -15 (SIGTERM, which stop() sends) passes silently, while -11 (SIGSEGV) is
    // reported.
    if (status != 0 && !stopped && report_) {
        wxString text = wxString::Format("The game ended with an error (exit status %d).", status);
        if (!said.empty()) text += "\n\n" + said.Left(2000);
        report_(text);
    }
    if (ended_) ended_(this);
    delete this;
}
