// The shared library's entry point on Android (the Java side calls System.loadLibrary("snugglo")).
// It sits in its own file so that only the Android library links it in.
#include <jni.h>

#include "host/jni/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return host::jni::onLoad(vm); }
