#include "graphics/Renderer.h"

#include "graphics/Camera.h"
#include "graphics/SpriteSource.h"

#include <GL/glew.h>

#include <memory>
#include <string>

namespace
{
const char* const untexturedFragmentSource =
    "#version 130\n"
    "uniform vec4 color;   uniform vec4 addedColor;   out vec4 frag_color;   "
    "void main() {   frag_color = vec4(color.r * (1.0f - addedColor.a) + addedColor.r * addedColor.a,   "
    "color.g * (1.0f - addedColor.a) + addedColor.g * addedColor.a,   "
    "color.b * (1.0f - addedColor.a) + addedColor.b * addedColor.a,   color.a);   }";

const char* const untexturedVertexSource =
    "#version 130\n"
    "attribute vec3 position;   uniform mat3 transform;   "
    "void main() {   vec3 v = transform * position;   gl_Position = vec4(v.x,v.y,0,1);   }";

const char* const texturedFragmentSource =
    "#version 130\n"
    "uniform sampler2D usamp;   uniform float calpha;   uniform vec4 addedColor;   in vec2 vtexcoord;   "
    "out vec4 frag_color;   "
    "void main() {   frag_color = texture(usamp,vtexcoord);   frag_color.a *= calpha;   "
    "frag_color.r = frag_color.r * (1.0f - addedColor.a) + addedColor.r * addedColor.a;   "
    "frag_color.g = frag_color.g * (1.0f - addedColor.a) + addedColor.g * addedColor.a;   "
    "frag_color.b = frag_color.b * (1.0f - addedColor.a) + addedColor.b * addedColor.a;   }";

const char* const texturedVertexSource =
    "#version 130\n"
    "attribute vec3 position;   attribute vec2 texcoord;   uniform mat3 transform;   out vec2 vtexcoord;   "
    "void main() {   vec3 v = transform * position;   gl_Position = vec4(v.x,v.y,0,1);   vtexcoord = texcoord;   }";

// Created by CreateRenderer after the context exists; freed by DestroyRenderer.
std::unique_ptr<Renderer> renderer;

GLuint CompileShader(GLenum kind, const char* source, bool checked)
{
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  if (checked)
  {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE)
    {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      glDeleteShader(shader);
      throw ShaderError(log);
    }
  }
  return shader;
}

GLuint LinkProgram(GLuint fragment, GLuint vertex, bool checked)
{
  const GLuint program = glCreateProgram();
  glAttachShader(program, fragment);
  glAttachShader(program, vertex);
  glLinkProgram(program);
  if (checked)
  {
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE)
    {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      glDeleteProgram(program);
      throw ShaderError(log);
    }
  }
  return program;
}

GLuint UploadBuffer(GLenum target, const void* data, size_t bytes)
{
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return buffer;
}

void DeleteBuffer(uint32_t& buffer)
{
  if (buffer != 0)
  {
    glDeleteBuffers(1, &buffer);
    buffer = 0;
  }
}

void SetMatrix(GLuint program, GLint location, const Matrix3& matrix)
{
  glUseProgram(program);
  glUniformMatrix3fv(location, 1, GL_TRUE, matrix.m);
}
}

Renderer* GetRenderer()
{
  return renderer.get();
}

void CreateRenderer()
{
  auto created = std::make_unique<Renderer>();
  *created = Renderer{};

  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, untexturedFragmentSource, true);
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, untexturedVertexSource, true);
  created->program = LinkProgram(fragment, vertex, true);
  created->positionLocation = glGetAttribLocation(created->program, "position");
  created->transformLocation = glGetUniformLocation(created->program, "transform");
  created->colorLocation = glGetUniformLocation(created->program, "color");
  created->addedColorLocation = glGetUniformLocation(created->program, "addedColor");
  glEnableVertexAttribArray(static_cast<GLuint>(created->positionLocation));

  const GLuint texturedFragment = CompileShader(GL_FRAGMENT_SHADER, texturedFragmentSource, false);
  const GLuint texturedVertex = CompileShader(GL_VERTEX_SHADER, texturedVertexSource, false);
  created->texturedProgram = LinkProgram(texturedFragment, texturedVertex, false);
  created->texturedPositionLocation = glGetAttribLocation(created->texturedProgram, "position");
  created->texturedTransformLocation = glGetUniformLocation(created->texturedProgram, "transform");
  created->texCoordLocation = glGetAttribLocation(created->texturedProgram, "texcoord");
  created->texturedAddedColorLocation = glGetUniformLocation(created->texturedProgram, "addedColor");
  created->calphaLocation = glGetUniformLocation(created->texturedProgram, "calpha");
  if (created->texturedPositionLocation >= 0)
  {
    glEnableVertexAttribArray(static_cast<GLuint>(created->texturedPositionLocation));
  }
  if (created->texCoordLocation >= 0)
  {
    glEnableVertexAttribArray(static_cast<GLuint>(created->texCoordLocation));
  }

  glUseProgram(created->program);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  renderer = std::move(created);
}

void DestroyRenderer()
{
  if (!renderer)
  {
    return;
  }
  glUseProgram(0);
  GLsizei count = 0;
  GLuint shaders[2] = {};
  glGetAttachedShaders(renderer->program, 2, &count, shaders);
  for (GLsizei i = 0; i < count; ++i)
  {
    glDeleteShader(shaders[i]);
  }
  glDeleteProgram(renderer->program);
  // The textured program and its shaders go too, so nothing outlives the record.
  count = 0;
  glGetAttachedShaders(renderer->texturedProgram, 2, &count, shaders);
  for (GLsizei i = 0; i < count; ++i)
  {
    glDeleteShader(shaders[i]);
  }
  glDeleteProgram(renderer->texturedProgram);
  renderer.reset();
}

void UploadMesh(const Mesh& mesh)
{
  renderer->vertexBuffer = UploadBuffer(GL_ARRAY_BUFFER, mesh.vertices(), mesh.vertexCount() * sizeof(Vector3));
  renderer->edgeBuffer = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.edges(), mesh.edgeCount() * 2 * sizeof(uint32_t));
  renderer->edgeCount = mesh.edgeCount();
  renderer->triangleBuffer =
      UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.triangles(), mesh.triangleCount() * 3 * sizeof(uint32_t));
  renderer->triangleCount = mesh.triangleCount();
}

void UploadTexturedMesh(const TexturedMesh& mesh)
{
  renderer->vertexBuffer = UploadBuffer(GL_ARRAY_BUFFER, mesh.vertices(), mesh.vertexCount() * sizeof(Vector3));
  renderer->texCoordBuffer = UploadBuffer(GL_ARRAY_BUFFER, mesh.texCoords(), mesh.vertexCount() * sizeof(Vector3));
  renderer->edgeBuffer = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.edges(), mesh.edgeCount() * 2 * sizeof(uint32_t));
  renderer->edgeCount = mesh.edgeCount();
  renderer->triangleBuffer =
      UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.triangles(), mesh.triangleCount() * 3 * sizeof(uint32_t));
  renderer->triangleCount = mesh.triangleCount();
}

void ReleaseMeshBuffers()
{
  DeleteBuffer(renderer->triangleBuffer);
  DeleteBuffer(renderer->edgeBuffer);
  DeleteBuffer(renderer->vertexBuffer);
  DeleteBuffer(renderer->texCoordBuffer);
}

Matrix3 ModelViewMatrix(const Mesh& mesh, const Matrix3& objectMatrix)
{
  const Vector3 size = mesh.size();
  const Vector3 center = mesh.center();
  const Matrix3 normalisation =
      MatrixMultiply(ScaleMatrix(2.0f / size.x, 2.0f / size.y), TranslationMatrix(-center.x, -center.y));
  return MatrixMultiply(MatrixMultiply(GetViewMatrix(), objectMatrix), normalisation);
}

void SetModelViewMatrix(const Mesh& mesh, const Matrix3& objectMatrix)
{
  const Matrix3 modelView = ModelViewMatrix(mesh, objectMatrix);
  // Both programs get it, so an outline after a textured fill lands alike.
  SetMatrix(renderer->program, renderer->transformLocation, modelView);
  SetMatrix(renderer->texturedProgram, renderer->texturedTransformLocation, modelView);
}

void FillMesh(const Rgb& color, float alpha, const Rgb& overlayColor, float overlayAlpha)
{
  glUseProgram(renderer->program);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->vertexBuffer);
  glVertexAttribPointer(static_cast<GLuint>(renderer->positionLocation), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glUniform4f(renderer->colorLocation, color[0], color[1], color[2], alpha);
  glUniform4f(renderer->addedColorLocation, overlayColor[0], overlayColor[1], overlayColor[2], overlayAlpha);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer->triangleBuffer);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(renderer->triangleCount * 3), GL_UNSIGNED_INT, nullptr);
}

void OutlineMesh(const Rgb& outlineColor, float alpha)
{
  glUseProgram(renderer->program);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->vertexBuffer);
  glVertexAttribPointer(static_cast<GLuint>(renderer->positionLocation), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glUniform4f(renderer->colorLocation, outlineColor[0], outlineColor[1], outlineColor[2], alpha);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer->edgeBuffer);
  glDrawElements(GL_LINES, static_cast<GLsizei>(renderer->edgeCount * 2), GL_UNSIGNED_INT, nullptr);
}

void DrawMesh(const Mesh& mesh, const Rgb& color, float alpha, const Matrix3& objectMatrix, bool outline,
              const Rgb& outlineColor, const Rgb& overlayColor, float overlayAlpha)
{
  UploadMesh(mesh);
  SetModelViewMatrix(mesh, objectMatrix);
  FillMesh(color, alpha, overlayColor, overlayAlpha);
  if (outline)
  {
    OutlineMesh(outlineColor, alpha);
  }
  ReleaseMeshBuffers();
}

void DrawTexturedMesh(const TexturedMesh& mesh, const SpriteSource& source, float alpha, const Matrix3& objectMatrix,
                      bool outline, const Rgb& outlineColor, const Rgb& overlayColor, float overlayAlpha)
{
  UploadTexturedMesh(mesh);
  SetModelViewMatrix(mesh, objectMatrix);
  glUseProgram(renderer->texturedProgram);
  glBindTexture(GL_TEXTURE_2D, source.texture);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->vertexBuffer);
  glVertexAttribPointer(static_cast<GLuint>(renderer->texturedPositionLocation), 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, renderer->texCoordBuffer);
  glVertexAttribPointer(static_cast<GLuint>(renderer->texCoordLocation), 2, GL_FLOAT, GL_FALSE, 12, nullptr);
  glUniform1f(renderer->calphaLocation, alpha);
  glUniform4f(renderer->texturedAddedColorLocation, overlayColor[0], overlayColor[1], overlayColor[2], overlayAlpha);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, renderer->triangleBuffer);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(renderer->triangleCount * 3), GL_UNSIGNED_INT, nullptr);
  if (outline)
  {
    OutlineMesh(outlineColor, alpha);
  }
  ReleaseMeshBuffers();
}
