// What the data and forms layers add to the core's loader, run loop and services, plugged
// once at start-up: dialog forms and their dispatch hooks, the field cache under the
// interpreter form, DefsMerged, RefreshDataFiles, and the variable, record and system-call
// services over the record buffers.
#pragma once

#include <memory>

namespace db {
class Session;
}

namespace vcl {
class TComponent;
class TCustomForm;
}  // namespace vcl

namespace kv {

// interpreter: the owner of the definitions and system forms (the field cache's root).
void PlugRunLayer(vcl::TComponent* interpreter);

// The engine session of the run, made the data files' one: its aliases come from the file
// KV_ENGINE_CONFIG names, else from kvdb.cfg in the installation's root when it is there,
// else there are none (a data file may still name a directory). Without a private
// directory in the file, the run's temporary directory is it.
std::unique_ptr<db::Session> OpenEngineSession();

// Sets Running on the definitions form, then refreshes every data file on it whose table is
// open and named; a refresh that raises is skipped.
void RefreshDataFiles(vcl::TCustomForm& definitions);

}  // namespace kv
